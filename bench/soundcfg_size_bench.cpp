// SOUNDCFG's size in bytes against the 1 KiB it aims for and the 1,536 bytes it must not pass,
// and what the bytes go to.
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

int main() {
    const qint64 size = QFile(QStringLiteral(SOUNDCFG_EXE)).size();
    if (size <= 0) {
        std::printf("SOUNDCFG.EXE missing: %s\n", SOUNDCFG_EXE);
        return 1;
    }
    std::printf("%-28s %8s %8s %8s\n", "measure", "bytes", "aim", "ratio");
    std::printf("%-28s %8lld %8d %8.2f\n", "SOUNDCFG.EXE", static_cast<long long>(size), 1024,
                double(size) / 1024);
    std::printf("%-28s %8lld %8d %8.2f\n", "SOUNDCFG.EXE vs limit", static_cast<long long>(size),
                1536, double(size) / 1536);

    // The linker map: output sections at the start of a line, the input sections that fill
    // them indented by one blank; a long name puts its address and size on the next line.
    QFile map(QStringLiteral(SOUNDCFG_MAP));
    if (!map.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression entry(
        QStringLiteral(R"(^( ?)\.(header|text|rodata)(\S*)\s+0x[0-9a-f]+\s+0x([0-9a-f]+))"));
    const QRegularExpression nameOnly(QStringLiteral(R"(^ ?\.(header|text|rodata)\S*$)"));
    std::printf("\n%-60s %6s\n", "section", "bytes");
    QString pending;
    while (!map.atEnd()) {
        QString raw = QString::fromUtf8(map.readLine());
        raw.chop(raw.endsWith('\n') ? 1 : 0);
        const QString line = pending.isEmpty() ? raw : pending + " " + raw.trimmed();
        pending.clear();
        const auto match = entry.match(line);
        if (match.hasMatch()) {
            const int bytes = match.captured(4).toInt(nullptr, 16);
            const QString name = "." + match.captured(2) + match.captured(3);
            if (bytes > 0)
                std::printf("%-60s %6d\n",
                            qPrintable(match.captured(1).isEmpty() ? name + " (all)"
                                                                   : "  " + name.left(58)),
                            bytes);
        } else if (nameOnly.match(line).hasMatch()) {
            pending = line;
        }
    }
    return 0;
}
