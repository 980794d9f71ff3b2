/*
 * Supplies the program's fixed values as functions that read no settings: version, platform name,
 * web domain, default addresses and keychain service name.
 */
#include "app/BuildConfig.h"

namespace brivel::build {

QString version() { return QStringLiteral("0.3.0"); }

// The target is chosen at compile time; one that matches no test here reports linux.
QString platformName()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#else
    return QStringLiteral("linux");
#endif
}

QString webDomain() { return QStringLiteral("velmora.ph"); }

QString defaultApiUrl() { return QStringLiteral("https://api.velmora.ph/api/v1"); }

QString defaultWebUrl() { return QStringLiteral("https://velmora.ph"); }

QString keychainService() { return QStringLiteral("ph.velmora.brivel"); }

} // namespace brivel::build
