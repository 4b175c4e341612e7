#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

// The natural limit for the launcher's start: a Qt window with one line of text that, once its
// event loop runs, leaves the file named by its first argument and quits. Like the launcher's
// window it takes its size from its text, so it pays for the fonts as the launcher does.
// With a second argument `unmeasured` it is given a size instead: then nothing measures the
// text before the first paint, which on the offscreen platform comes after the mark.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QLabel window(QStringLiteral("Der Lastor"));
    if (argc > 2 && qstrcmp(argv[2], "unmeasured") == 0) {
        window.resize(450, 520);
    } else {
        window.setMinimumSize(450, 520);
        window.adjustSize();
    }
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
