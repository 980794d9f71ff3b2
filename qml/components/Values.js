.pragma library

// Values of server records as the documents show them: a missing or null
// value reads as empty text, anything else as its text.
function text(value) {
    return value === undefined || value === null ? "" : String(value)
}

// The member `key` of `record` as text; a missing record or member reads as "".
function field(record, key) {
    return record ? text(record[key]) : ""
}
