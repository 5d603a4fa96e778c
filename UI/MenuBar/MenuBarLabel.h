#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class MenuBarReadout;
class SystemSampler;

// The menu-bar extra's label: the bolt symbol and "23% 54°", drawn as a picture
// for the tray. It follows the sampler and draws again only when its text changes.
class MenuBarLabel : public QObject
{
    Q_OBJECT

public:
    explicit MenuBarLabel(SystemSampler *sampler, QObject *parent = nullptr);
    ~MenuBarLabel() override;

    QString text() const;
    // The label drawn at twice the point size.
    QImage image() const { return m_image; }
    // The label's text changed and `image()` holds it drawn.
    Q_SIGNAL void changed();

    // The symbol, then the text, in white.
    static QImage draw(const QString &symbol, const QString &text, qreal pixelRatio);

private:
    void redraw();

    std::unique_ptr<MenuBarReadout> m_readout;
    QImage m_image;
    QString m_drawnText;
};
