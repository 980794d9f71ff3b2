/*
 * Creates QML types from the application's resources and gathers whatever goes wrong as lines of
 * text, which decide the exit code. createAll() turns each name into a document through
 * documentFor() and passes it to create(), which keeps the object alive in m_objects. Creation
 * errors and engine warnings end up in the same m_problems list. collectWarnings() has to be
 * called before createAll(), or warnings raised during creation are not recorded; report() comes
 * last.
 */
#include "app/Smoke.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace brivel {

namespace {

void appendErrors(QStringList &problems, const QString &typeName, const QList<QQmlError> &errors)
{
    for (const QQmlError &error : errors)
        problems.append(typeName + QStringLiteral(": ") + error.toString());
}

} // namespace

const QStringList &SmokeCheck::typeNames()
{
    static const QStringList names = {
        QStringLiteral("LoginPage"),          QStringLiteral("ChangePasswordPage"),
        QStringLiteral("StartingPage"),       QStringLiteral("UnreachablePage"),
        QStringLiteral("UpdateRequiredPage"), QStringLiteral("WebFallbackPage"),
        QStringLiteral("Shell"),              QStringLiteral("ReservationsPage"),
        QStringLiteral("RequestsPage"),       QStringLiteral("ReservationRow"),
        QStringLiteral("RespondDialog"),      QStringLiteral("Provenance"),
        QStringLiteral("ProofViewer"),        QStringLiteral("PaymentsPage"),
        QStringLiteral("SubmissionCard"),     QStringLiteral("ConfirmPaymentDialog"),
        QStringLiteral("RefundsPage"),        QStringLiteral("SettleRefundDialog"),
        QStringLiteral("PaymentSetupPage"),   QStringLiteral("MethodForm"),
        QStringLiteral("RevenuePage"),        QStringLiteral("PayoutsPage"),
        QStringLiteral("ReservationDetail"),  QStringLiteral("Timeline"),
        QStringLiteral("PackagePanel"),       QStringLiteral("DashboardPage"),
        QStringLiteral("SetupChecklist"),
    };
    return names;
}

QUrl SmokeCheck::documentFor(const QString &typeName)
{
    // Built once, on the first call, by scanning the module's resource tree; later calls are only
    // hash lookups.
    static const QHash<QString, QString> documents = [] {
        QHash<QString, QString> found;
        QDirIterator it(QStringLiteral(":/qt/qml/BrivelApp"), {QStringLiteral("*.qml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The key is the file name without its last suffix, so a path ending in
            // "/LoginPage.qml" is stored as "LoginPage". Folders are not part of the key: of two
            // documents with the same name, the one visited last replaces the other.
            found.insert(QFileInfo(path).completeBaseName(), path);
        }
        return found;
    }();
    const QString path = documents.value(typeName);
    // The path already begins with ":", so putting "qrc" before it gives a
    // "qrc:/qt/qml/BrivelApp/..." URL.
    return path.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + path);
}

SmokeCheck::SmokeCheck(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine) {}

SmokeCheck::~SmokeCheck()
{
    // Does nothing after report(), which empties the list. The entries are QPointers, so an object
    // deleted elsewhere in the meantime reads as null and is not deleted twice.
    qDeleteAll(m_objects);
}

void SmokeCheck::collectWarnings()
{
    // Each call adds another connection, so calling this twice would record every warning twice.
    // These lines carry no type name in front, unlike those from appendErrors().
    connect(m_engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &warnings) {
        for (const QQmlError &warning : warnings)
            m_problems.append(warning.toString());
    });
}

void SmokeCheck::createAll(const QStringList &typeNames, QObject *root)
{
    for (const QString &name : typeNames) {
        const QUrl document = documentFor(name);
        if (document.isEmpty()) {
            // A renamed or deleted document must fail the check, not skip it.
            ++m_types;
            m_problems.append(name + QStringLiteral(": no document of that name in module BrivelApp"));
            continue;
        }
        create(name, document, root);
    }
}

void SmokeCheck::create(const QString &typeName, const QUrl &document, QObject *root)
{
    // Counted before loading, so the summary's type count includes the types that fail.
    ++m_types;
    QQmlComponent component(m_engine, document);
    if (component.isError()) {
        appendErrors(m_problems, typeName, component.errors());
        return;
    }
    QObject *object = component.create();
    if (!object) {
        appendErrors(m_problems, typeName, component.errors());
        return;
    }
    // This sets the visual parent only; the object is still owned through m_objects. A root
    // without a contentItem property yields a null parent, and the item stays outside any scene.
    if (auto *item = qobject_cast<QQuickItem *>(object); item && root)
        item->setParentItem(root->property("contentItem").value<QQuickItem *>());
    m_objects.append(object);
}

int SmokeCheck::report(std::FILE *out)
{
    // The objects go before anything is printed, so that warnings raised while they are torn down
    // still reach the report and the exit code.
    qDeleteAll(m_objects);
    m_objects.clear();
    for (const QString &problem : std::as_const(m_problems))
        std::fprintf(out, "QML: %s\n", problem.toLocal8Bit().constData());
    std::fprintf(out, "smoke: %lld type(s), %lld warning(s)\n", static_cast<long long>(m_types),
                 static_cast<long long>(m_problems.size()));
    std::fflush(out);
    return m_problems.isEmpty() ? 0 : 1;
}

} // namespace brivel
