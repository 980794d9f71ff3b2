/*
 * Prepares text for display in three steps that build on each other: plain() drops control
 * characters, isolated() wraps what is left in a direction isolate with its inner isolates
 * balanced, and styled() escapes that result for use in markup.
 */
#include "app/OutsideText.h"

namespace brivel::outside_text {

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;

bool isDropped(char16_t c)
{
    // Tab, line feed and carriage return are the only characters below 0x20 that survive.
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\r';
    return c >= 0x7f && c <= 0x9f;
}

bool opensIsolate(char16_t c)
{
    return c == 0x2066 || c == 0x2067 || c == kFirstStrongIsolate; // LRI, RLI, FSI
}

} // namespace

QString plain(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && !isDropped(text.at(i).unicode()))
        ++i;
    if (i == text.size())
        return text; // the usual case: nothing to drop, no copy
    QString out = text.left(i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        if (!isDropped(text.at(i).unicode()))
            out.append(text.at(i));
    }
    return out;
}

QString isolated(const QString &text)
{
    const QString kept = plain(text);
    if (kept.isEmpty())
        return kept;
    QString out;
    out.reserve(kept.size() + 2);
    out.append(QChar(kFirstStrongIsolate));
    int open = 0;
    for (const QChar ch : kept) {
        const char16_t c = ch.unicode();
        if (opensIsolate(c)) {
            ++open;
        } else if (c == kPopIsolate) {
            if (open == 0)
                continue; // would end the value's own isolation
            --open;
        }
        out.append(ch);
    }
    // Closes the isolates the value left open, then its own: a value with one unmatched opener
    // ends in two closers.
    for (; open > 0; --open)
        out.append(QChar(kPopIsolate));
    out.append(QChar(kPopIsolate));
    return out;
}

QString styled(const QString &text)
{
    QString out = isolated(text).toHtmlEscaped();
    // toHtmlEscaped() leaves the single quote as it is.
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

} // namespace brivel::outside_text
