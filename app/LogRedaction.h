#pragma once

#include <QString>

// What the console writes to its log never carries a short-lived link: Qt
// itself names the address of a failed image load ("Error transferring
// https://...?expires=...&signature=..."), and a signed proof link in a log
// opens a customer's financial document for anyone who reads it.
namespace brivel::log_redaction {

// The message with the query and fragment of every http or https address
// in it replaced by "?…": the host and path stay, for finding the fault.
QString redact(const QString &message);

// Puts a message handler in front of the one in place that hands it every
// message redacted. Once per process, before anything is logged.
void install();

} // namespace brivel::log_redaction
