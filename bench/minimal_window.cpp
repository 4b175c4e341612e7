#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

// The natural limit for the launcher's start: a Qt window with one line of text (so it pays
// for the fonts as the launcher does) that, once its event loop runs, leaves the file named
// by its one argument and quits.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QLabel window(QStringLiteral("Der Lastor"));
    window.resize(450, 520);
    window.show();
    const QString marker = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(0, &window, [marker] {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.write("shown");
        QApplication::quit();
    });
    return QApplication::exec();
}
