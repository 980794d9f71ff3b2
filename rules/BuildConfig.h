#pragma once

#include <QString>

// Build settings shared by the whole console: one place for each value. On
// the bottom floor, so that every part of the console may read them.
// Namespace brivel::build, of this header alone.
namespace brivel::build {

// The application version, used by the application object, the user agent,
// the "X-Brivel-Version" header and the update check. It is CMake's
// project(VERSION), which the build hands to this file alone.
QString version();

// The platform name: "linux", "windows", "macos", "android" or "ios".
QString platformName();

// The platform's web domain (bare host name): organisation domain, host of
// the default web-console address, and the place named in sign-in refusals.
QString webDomain();

// The built-in API base address and web-console address (both https).
QString defaultApiUrl();
QString defaultWebUrl();

// The application's reverse-domain identifier: the keychain service name.
QString keychainService();

} // namespace brivel::build
