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
// Offered to QML as the type `KeyedRowModel` of module BrivelApp.Backend:
//     Repeater { model: KeyedRowModel { records: Requests.items } ... }
class KeyedRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QVariantList records READ records WRITE setRecords NOTIFY recordsChanged)
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField NOTIFY keyFieldChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { RecordRole = Qt::UserRole + 1, KeyRole };

    explicit KeyedRowModel(QObject *parent = nullptr);

    QVariantList records() const { return m_source; }
    void setRecords(const QVariantList &records);

    QString keyField() const { return m_keyField; }
    void setKeyField(const QString &field);

    int count() const { return int(m_rows.size()); }
    QStringList keys() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void recordsChanged();
    void keyFieldChanged();
    void countChanged();

private:
    struct Row {
        QString key;
        QVariantMap record;
    };

    QList<Row> keyed(const QVariantList &records) const;
    void apply(const QList<Row> &next);

    QVariantList m_source;
    QString m_keyField = QStringLiteral("id");
    QList<Row> m_rows;
};

} // namespace brivel
