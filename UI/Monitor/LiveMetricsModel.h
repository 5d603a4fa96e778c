#pragma once

#include "MetricTexts.h"
#include "PageHost.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The four live metric cards as rows, CPU, GPU, memory and latency, keyed "cpu",
// "gpu", "memory" and "latency". Each of the sampler's announcements and each new
// hardware reading of the store updates the rows in place: only the roles whose
// value changed are announced, so a card redraws only what changed. Reaches the
// store through its PageHost.
class LiveMetricsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the live metrics.")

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

    explicit LiveMetricsModel(std::unique_ptr<PageHost> host, QObject *parent = nullptr);
    ~LiveMetricsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // The four cards for the readings as they are now.
    QList<MetricTexts::Card> cards() const;
    void update();
    static QVariant field(const MetricTexts::Card &card, int role);

    std::unique_ptr<PageHost> m_host;
    QList<MetricTexts::Card> m_cards;
};
