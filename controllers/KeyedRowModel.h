#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>
#include <QTimer>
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
// `pending`; after a pause of kPauseMs, in which the window draws what came
// in (a window asked to draw does so within a few milliseconds), the model
// inserts more for the same budget, until the rows match the records; each
// insertFor(ms) inserts more at once. Removals, moves and changes always
// apply at once.
//
// The work of each batch does not grow with the rows already placed: the
// records are compared and the keys gathered once per change of records,
// and a batch resumes where the last one stopped.
//
// Offered to QML as the type `KeyedRowModel` of module BrivelApp.Backend:
//     Repeater { model: KeyedRowModel { records: Requests.items } ... }
class KeyedRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList records READ records WRITE setRecords NOTIFY recordsChanged)
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int recordCount READ recordCount NOTIFY recordCountChanged)
    Q_PROPERTY(int budgetMs READ budgetMs WRITE setBudgetMs NOTIFY budgetMsChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    enum Role { RecordRole = Qt::UserRole + 1, KeyRole };
    // The pause between two batches of a budgeted change.
    static constexpr int kPauseMs = 1;

    explicit KeyedRowModel(QObject *parent = nullptr);

    QVariantList records() const { return m_source; }
    void setRecords(const QVariantList &records);

    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &field);

    int count() const { return int(m_rows.size()); }
    // The rows once none is pending (count() while none is): what a row
    // that depends on the size of the list reads, so that it is not
    // changed again by every row that comes in after it.
    int recordCount() const { return int(m_target.size()); }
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
    void recordCountChanged();
    void budgetMsChanged();
    void pendingChanged();

private:
    struct Row {
        QString key;
        QVariantMap record;
    };

    QList<Row> keyed(const QVariantList &records) const;
    // A new list of records to reach: the next apply() starts over.
    void retarget();
    // Moves the rows towards m_target; with a budget, stops inserting once
    // it is spent. Returns whether the rows now match.
    bool apply(int budgetMs);
    void update(int budgetMs);

    QVariantList m_source;
    QString m_keyField = QStringLiteral("id");
    QList<Row> m_rows;
    QList<Row> m_target;
    // Where apply() stands in reaching m_target: whether the rows whose key
    // is gone are still to be removed, the keys of the rows on show that the
    // walk has not yet reached, and the first place it has not yet reached
    // (the rows before it match the target's).
    bool m_fresh = false;
    QSet<QString> m_ahead;
    int m_placed = 0;
    int m_budgetMs = 0;
    bool m_pending = false;
    QTimer m_pause;
};

} // namespace brivel
