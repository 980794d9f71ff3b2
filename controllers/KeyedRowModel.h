#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace brivel {

// The rows of a list page as a model keyed by record id, so that a view over
// it keeps its delegates across refreshes: giving it a new list of records
// inserts, removes and moves only the rows whose keys came or went or moved,
// and changes only the rows whose record differs. The same records again
// change nothing at all.
//
// Roles: `record` (the record, a variant map) and `key` (its key). The key is
// the record's `keyField` member as text (default "id"); a key that repeats
// in one list (or is missing) is told apart by its place among its repeats,
// so bad data never merges two rows into one.
//
// A view that builds a delegate for each inserted row (a Repeater) spends
// most of a big change building them. With `budgetMs` set, a change inserts
// new rows one at a time for at most that long and leaves the rest
// `pending`; each insertFor(ms) inserts more, until the rows match the
// records. Removals, moves and changes always apply at once.
//
// Offered to QML as the type `KeyedRowModel` of module BrivelApp.Backend:
//     Repeater { model: KeyedRowModel { records: Requests.items } ... }
class KeyedRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList records READ records WRITE setRecords NOTIFY recordsChanged)
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int budgetMs READ budgetMs WRITE setBudgetMs NOTIFY budgetMsChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    enum Role { RecordRole = Qt::UserRole + 1, KeyRole };

    explicit KeyedRowModel(QObject *parent = nullptr);

    QVariantList records() const { return m_source; }
    void setRecords(const QVariantList &records);

    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &field);

    int count() const { return int(m_rows.size()); }
    QStringList keys() const;

    int budgetMs() const { return m_budgetMs; }
    void setBudgetMs(int ms);
    bool pending() const { return m_pending; }
    // Inserts pending rows for at most `ms` milliseconds (all when 0).
    Q_INVOKABLE void insertFor(int ms);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void recordsChanged();
    void keyFieldChanged();
    void countChanged();
    void budgetMsChanged();
    void pendingChanged();

private:
    struct Row {
        QString key;
        QVariantMap record;
    };

    QList<Row> keyed(const QVariantList &records) const;
    // Moves the rows towards m_target; with a budget, stops inserting once
    // it is spent. Returns whether the rows now match.
    bool apply(int budgetMs);
    void update(int budgetMs);

    QVariantList m_source;
    QString m_keyField = QStringLiteral("id");
    QList<Row> m_rows;
    QList<Row> m_target;
    int m_budgetMs = 0;
    bool m_pending = false;
};

} // namespace brivel
