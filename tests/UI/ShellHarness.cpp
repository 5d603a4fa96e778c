// A developer's stand-in for the application until it hosts the main window: the
// root view on the one store, in a window of the main window's sizes, on the
// default simulated Mac (or the one ZORVEK_SYSTEM_ROOT names).
#include "AppModel.h"
#include "ZorFont.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ZorvekPlugin)

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ZorFont::registerFonts();
    AppModel model;
    QQuickView view;
    view.setTitle(QStringLiteral("Zorvek"));
    view.setColor(Qt::black);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&model)},
                               {QStringLiteral("splash"), !app.arguments().contains(QStringLiteral("--no-splash"))}});
    view.setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Zorvek/Shell/RootView.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.setMinimumSize(QSize(1200, 780));
    view.resize(1440, 900);
    view.show();
    return app.exec();
}
