#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdio>

class QQmlEngine;

namespace brivel {

// The start-up check run by "brivel --smoke": every screen, page, dialog and
// panel of the console is created once next to the real window, and every
// creation error and every QML warning becomes a problem. The report goes to
// standard error; the exit code is 1 when there was any problem.
class SmokeCheck : public QObject
{
    Q_OBJECT
public:
    // The types the check creates, in order: every screen, page, dialog and
    // panel built so far. A section that adds one adds it here too.
    static const QStringList &typeNames();
    // The document of a type of module BrivelApp in the application's
    // resources, found in any of the module's folders; empty when there is
    // no document of that name.
    static QUrl documentFor(const QString &typeName);

    explicit SmokeCheck(QQmlEngine *engine, QObject *parent = nullptr);
    ~SmokeCheck() override;

    // Counts every warning the engine reports from now on as a problem.
    void collectWarnings();

    // Creates one object of each named type from its document; a type
    // without a document is a problem.
    void createAll(const QStringList &typeNames, QObject *root);

    // Creates one object of the document. Visual items are placed in the
    // window's content item when `root` is given.
    void create(const QString &typeName, const QUrl &document, QObject *root);

    // Deletes the created objects, writes the problem lines and the summary,
    // and returns the exit code (0 without problems, else 1).
    int report(std::FILE *out = stderr);

    int typeCount() const { return m_types; }
    QStringList problems() const { return m_problems; }

private:
    QQmlEngine *m_engine;
    int m_types = 0;
    QStringList m_problems;
    QList<QPointer<QObject>> m_objects;
};

} // namespace brivel
