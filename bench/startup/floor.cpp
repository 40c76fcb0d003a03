// The floor of the start-up benchmark: one window holding one embedded browser, in a profile
// that keeps its storage in a folder of its own, loading the given page. Nothing else.
// Usage: startup_floor ADDRESS STORAGE_FOLDER
#include "app/browser/TimingMarks.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: startup_floor ADDRESS STORAGE_FOLDER\n", stderr);
        return 2;
    }
    QApplication app{argc, argv};
    const QUrl address{QString::fromLocal8Bit(argv[1])};
    const QString storage = QDir{QString::fromLocal8Bit(argv[2])}.absolutePath();
    const auto marks = tulipax::TimingMarks::fromEnvironment(address);

    const auto profile = std::make_unique<QWebEngineProfile>(QStringLiteral("floor"));
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(QDir{storage}.filePath(QStringLiteral("cache")));
    // The window and its view go before the page, and the page before its profile.
    const auto page = std::make_unique<QWebEnginePage>(profile.get());
    const auto window = std::make_unique<QWidget>();
    auto* view = new QWebEngineView{window.get()};
    view->setPage(page.get());
    auto* layout = new QVBoxLayout{window.get()};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->resize(1024, 700);
    window->show();
    view->load(address);
    return QApplication::exec();
}
