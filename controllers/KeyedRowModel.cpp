/*
 * Keeps a flat list model in step with a list of record maps by emitting row removals, moves,
 * inserts and changes instead of a reset. A new list or key field goes through retarget(), which
 * builds the keyed target, and then update(), which runs apply() and settles count, pending and
 * the timer from its result. With a budget, apply() may stop early; the timer or insertFor() then
 * calls update() again, and the walk resumes at m_placed.
 */
#include "controllers/KeyedRowModel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

namespace brivel {

KeyedRowModel::KeyedRowModel(QObject *parent) : QAbstractListModel(parent)
{
    // Each pause is started by update() after a batch, so the timer must not repeat by itself.
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_pending && m_budgetMs > 0)
            update(m_budgetMs);
    });
}

void KeyedRowModel::retarget()
{
    const qsizetype before = m_target.size();
    m_target = keyed(m_source);
    // Keys gathered for the former target no longer hold, so the next apply() has to remove and
    // gather afresh; update() must follow.
    m_fresh = true;
    m_placed = 0;
    m_ahead.clear();
    if (m_target.size() != before)
        emit recordCountChanged();
}

void KeyedRowModel::setRecords(const QVariantList &records)
{
    if (records == m_source)
        return;
    m_source = records;
    retarget();
    update(m_budgetMs);
    emit recordsChanged();
}

void KeyedRowModel::setKeyField(const QString &field)
{
    if (field == m_keyField)
        return;
    m_keyField = field;
    retarget();
    update(m_budgetMs);
    emit keyFieldChanged();
}

void KeyedRowModel::setBudgetMs(int ms)
{
    ms = qMax(0, ms);
    if (ms == m_budgetMs)
        return;
    m_budgetMs = ms;
    emit budgetMsChanged();
}

void KeyedRowModel::insertFor(int ms)
{
    if (m_pending)
        update(qMax(0, ms));
}

void KeyedRowModel::update(int budgetMs)
{
    // Only the net size counts: one row removed and one inserted in the same batch emit no
    // countChanged.
    const int before = int(m_rows.size());
    const bool done = apply(budgetMs);
    if (int(m_rows.size()) != before)
        emit countChanged();
    if (m_pending != !done) {
        m_pending = !done;
        emit pendingChanged();
    }
    if (m_pending && m_budgetMs > 0)
        m_pause.start();
    else
        m_pause.stop();
}

QStringList KeyedRowModel::keys() const
{
    QStringList out;
    out.reserve(m_rows.size());
    for (const Row &row : m_rows)
        out.append(row.key);
    return out;
}

int KeyedRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KeyedRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case RecordRole:
        return row.record;
    case KeyRole:
        return row.key;
    default:
        return {};
    }
}

QHash<int, QByteArray> KeyedRowModel::roleNames() const
{
    return {{RecordRole, QByteArrayLiteral("record")}, {KeyRole, QByteArrayLiteral("key")}};
}

QList<KeyedRowModel::Row> KeyedRowModel::keyed(const QVariantList &records) const
{
    QList<Row> rows;
    rows.reserve(records.size());
    QHash<QString, int> seen;
    for (const QVariant &value : records) {
        QVariantMap record = value.toMap();
        const QVariant id = record.value(m_keyField);
        // A value that is no map becomes an empty record with an empty key, so there is still one
        // row for each record given.
        QString key = id.isNull() ? QString() : id.toString();
        // A repeated (or missing) key stays its own row: the second "a" is
        // "a", U+001F, "1".
        const int repeat = seen.value(key, 0);
        // The tally is kept under the bare key, so a third "a" gets the suffix 2.
        seen.insert(key, repeat + 1);
        if (repeat > 0)
            key += QChar(0x1f) + QString::number(repeat);
        rows.append(Row{key, std::move(record)});
    }
    return rows;
}

bool KeyedRowModel::apply(int budgetMs)
{
    const QList<Row> &next = m_target;
    // Started before the removals, so their time is taken from the budget too.
    QElapsedTimer clock;
    clock.start();

    if (m_fresh) {
        m_fresh = false;
        QSet<QString> wanted;
        wanted.reserve(next.size());
        for (const Row &row : next)
            wanted.insert(row.key);

        // 1. Rows whose key is gone, removed in runs from the end.
        for (int last = int(m_rows.size()) - 1; last >= 0;) {
            if (wanted.contains(m_rows.at(last).key)) {
                --last;
                continue;
            }
            // With rows a, b, c, d and only a and d wanted, c starts a run that reaches back to b:
            // rows 1 to 2 go in one removal. Working from the end keeps the lower indexes valid.
            int first = last;
            while (first > 0 && !wanted.contains(m_rows.at(first - 1).key))
                --first;
            beginRemoveRows(QModelIndex(), first, last);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
            endRemoveRows();
            last = first - 1;
        }
        m_ahead.clear();
        m_ahead.reserve(m_rows.size());
        for (const Row &row : m_rows)
            m_ahead.insert(row.key);
        m_placed = 0;
    }

    // 2. Every remaining row's key is wanted; walk the new order from where
    //    the last batch stopped, moving rows that stand elsewhere, inserting
    //    new keys, and changing rows whose record differs. Without a budget
    //    a run of new keys goes in at once; with one, new rows go in one by
    //    one while it lasts, and the walk stops when it is spent (the rows
    //    not yet placed wait at the end).
    for (int i = m_placed; i < next.size(); m_placed = i) {
        const Row &want = next.at(i);
        if (!m_ahead.contains(want.key)) {
            // The budget is checked only before an insertion; the loop step has already stored i
            // in m_placed, so the next batch starts at this row.
            if (budgetMs > 0 && clock.elapsed() >= budgetMs)
                return false;
            int end = i + 1;
            while (budgetMs == 0 && end < next.size() && !m_ahead.contains(next.at(end).key))
                ++end;
            beginInsertRows(QModelIndex(), i, end - 1);
            for (int k = i; k < end; ++k)
                m_rows.insert(k, next.at(k));
            endInsertRows();
            i = end;
            continue;
        }
        if (m_rows.at(i).key != want.key) {
            // This search needs no bound: a key in m_ahead belongs to a row at or after i. For a,
            // b, c becoming c, a, b, it moves c from 2 to 0, and a and b then match unmoved.
            int from = i + 1;
            while (m_rows.at(from).key != want.key)
                ++from;
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), i);
            m_rows.move(from, i);
            endMoveRows();
        }
        m_ahead.remove(want.key);
        if (m_rows.at(i).record != want.record) {
            // The keys are equal here, so RecordRole is the only role announced.
            m_rows[i].record = want.record;
            const QModelIndex changed = index(i);
            emit dataChanged(changed, changed, {RecordRole});
        }
        ++i;
    }
    return true;
}

} // namespace brivel
