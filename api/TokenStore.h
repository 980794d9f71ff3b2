#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace brivel {

// Keeps the session's refresh token between runs, in the operating system's
// keychain. One entry per API host: service = the application's identifier,
// key = "refresh_token/<host>". Every operation returns at once; the keychain
// work runs on a thread of its own, so that it goes on while the window is
// busy, and its outcome arrives later on the event loop of the store's thread
// (the application's). Jobs run one after another in the order they were
// started, so a `load` started after a `save` reads what the save wrote.
class TokenStore : public QObject
{
    Q_OBJECT
public:
    using LoadCallback = std::function<void(const QString &token)>;

    // `account` is the host part of the API base address. Touches no keychain.
    explicit TokenStore(const QString &account, QObject *parent = nullptr);
    // Jobs still running carry on without the store (a write still lands);
    // their handlers and callbacks no longer run.
    ~TokenStore() override;

    // The keychain entry's key: "refresh_token/" + account.
    QString key() const { return m_key; }

    // Always true: the keychain is the one place a session is kept.
    bool available() const { return true; }

    // Reads the stored token. The callback runs once, later, with the token,
    // or "" when nothing is stored or the keychain could not be read (the
    // latter logs a "[keychain]" warning). It never runs if the store is
    // destroyed first.
    void load(LoadCallback callback);

    // Writes the token; a failure is logged as a "[keychain]" warning and
    // otherwise ignored (the next start then finds no session).
    void save(const QString &refreshToken);

    // Deletes the entry; a failure is logged as a "[keychain]" warning. An
    // absent entry is not a failure.
    void clear();

private:
    QString m_key;
};

// Loads the keychain's own libraries (the Secret Service client the keychain
// library opens on its first job, with its GLib and crypto libraries), so that
// the first load() does not wait for them on the event loop: run it on a
// thread of its own early in start-up. Loading is all it does: the keychain's
// jobs run as before. Without the file the keychain falls back to its other
// back ends, as it would have anyway.
void loadKeychainLibraries();

} // namespace brivel
