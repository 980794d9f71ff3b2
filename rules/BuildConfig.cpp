/*
 * Returns fixed build values as strings, with the platform name chosen by the preprocessor at
 * compile time.
 */
#include "rules/BuildConfig.h"

// The version comes from the build: CMake's project(VERSION) is its one home.
#ifndef BRIVEL_VERSION
#error "BRIVEL_VERSION is set by the build from project(VERSION)"
#endif

namespace brivel::build {

// QStringLiteral needs a literal, so the macro must expand to quoted text.
QString version() { return QStringLiteral(BRIVEL_VERSION); }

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
    // This branch takes every remaining system, so Android must be tested above, or it would be
    // named linux.
    return QStringLiteral("linux");
#endif
}

QString webDomain() { return QStringLiteral("velmora.ph"); }

QString defaultApiUrl() { return QStringLiteral("https://api.velmora.ph/api/v1"); }

QString defaultWebUrl() { return QStringLiteral("https://velmora.ph"); }

QString keychainService() { return QStringLiteral("ph.velmora.brivel"); }

} // namespace brivel::build
