#include "kad-outil/outil.h"
#include "store/dialogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The offscreen platform warns that it has no runtime directory, which a nightly job never has:
// that line would only hide the tool's own messages.
void MessagesQt(QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type != QtFatalMsg && texte.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(MessagesQt);
    // Only reports paint (Qt Gui); the tool never shows a window, so it needs no display.
    std::unique_ptr<QCoreApplication> application;
    if (argc > 1 && std::strcmp(argv[1], "rapport") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("kad-outil"));

    QFile sortie;
    sortie.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    QFile erreurs;
    erreurs.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    InstallerArret([&](const QString& texte) {
        erreurs.write(QStringLiteral("kad-outil : arrêt immédiat : %1\n").arg(texte).toUtf8());
        std::_Exit(4);
    });

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return ExecuterOutil(arguments, QDir::currentPath(), sortie, erreurs);
}
