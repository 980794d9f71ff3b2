#pragma once

#include <QString>

namespace brivel {

// A version read from text such as "0.3.0", "v1.2" or "1.4.2-beta.1".
// 0.0.0 stands for no version (text that is not a version).
struct Version
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    static Version parse(const QString &text);

    bool isNull() const { return major == 0 && minor == 0 && patch == 0; }
    QString toString() const;

    friend bool operator==(const Version &a, const Version &b)
    {
        return a.major == b.major && a.minor == b.minor && a.patch == b.patch;
    }
    friend bool operator!=(const Version &a, const Version &b) { return !(a == b); }
    friend bool operator<(const Version &a, const Version &b)
    {
        if (a.major != b.major)
            return a.major < b.major;
        if (a.minor != b.minor)
            return a.minor < b.minor;
        return a.patch < b.patch;
    }
    friend bool operator>(const Version &a, const Version &b) { return b < a; }
};

} // namespace brivel
