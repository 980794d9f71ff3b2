.pragma library
.import BrivelApp.Backend 1.0 as Backend

// Values of server records as the documents show them: text and numbers
// read as their text, without the control characters that would blank or
// garble a line (line breaks and tabs kept); anything else (missing, null,
// true or false, an object or a list) reads as empty text, never as "false"
// or "[object Object]".
//
// The rule is App.plainText's, read here without a call into the program:
// every card reads a few dozen values, and the call cost more than the rule.
function text(value) {
    const kind = typeof value
    if (kind !== "string" && kind !== "number")
        return ""
    const s = String(value)
    return s.search(dropped) === -1 ? s : s.replace(dropped, "")
}

// The control characters that text() drops: C0 but tab and line breaks, DEL and C1.
const dropped = /[\x00-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f]/g

// Whether a text holds nothing but white space (the no-break space
// included); what is not text or a number is blank too.
function isBlank(value) {
    return text(value).trim() === ""
}

// The member `key` of `record` as text; a missing record or member reads as "".
function field(record, key) {
    return record ? text(record[key]) : ""
}

// A value for a plain line the console composes around it ("Brivel " + version
// + " is available."): its text, isolated so that a right-to-left name or an
// override character in it reorders only itself. Styled lines use
// App.escapeHtml, which isolates the same way.
function isolate(value) {
    return Backend.App.isolate(text(value))
}

// The member `key` of `record` as text only when it holds something: a
// missing record or member, null, empty text, 0 and false all read as "".
function present(record, key) {
    const v = record ? record[key] : undefined
    return v === 0 ? "" : text(v)
}

// An outside value inside one line of the console's own styled text (a name,
// an address or an amount within a sentence): escaped and isolated
// (App.escapeHtml), its line breaks folded into spaces as styled text does,
// so that the sentence stays one line.
function inSentence(value) {
    return Backend.App.escapeHtml(text(value))
}

// An outside value for the console's own styled text, as inSentence but with
// its line breaks kept.
function styled(value) {
    return inSentence(value).replace(/\r\n|\r|\n/g, "<br>")
}
