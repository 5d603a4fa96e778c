#pragma once

#include "MetricTexts.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The four live metric cards as rows, CPU, GPU, memory and latency, keyed "cpu",
// "gpu", "memory" and "latency". Each of the sampler's announcements and each new
// hardware reading of the store updates the rows in place: only the roles whose
// value changed are announced, so a card redraws only what changed.
class LiveMetricsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(AppModel *model READ model WRITE setModel NOTIFY modelChanged)
    QML_ELEMENT

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        IconRole,
        TitleRole,
        BadgeRole,
        ValueRole,
        UnitRole,
        SecondaryRole,
        DetailRole,
        AccentRole, // the empty text when absent
        SamplesRole,
        ScaleRole,
    };

    explicit LiveMetricsModel(QObject *parent = nullptr);
    ~LiveMetricsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    AppModel *model() const { return m_model; }
    void setModel(AppModel *model);
    Q_SIGNAL void modelChanged();

    // The four cards for a store as it is now (the default cards without one).
    static QList<MetricTexts::Card> cardsOf(const AppModel *model);

private:
    void update();
    static QVariant field(const MetricTexts::Card &card, int role);

    QPointer<AppModel> m_model;
    QList<MetricTexts::Card> m_cards;
    QList<QMetaObject::Connection> m_links;
};
