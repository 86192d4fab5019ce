/*
 * Runs pdftotext on a PDF. It returns either the laid-out text or each word with the box parsed
 * from the -bbox output.
 */
#include "textepdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// pdftotext's output for `mode` ("-layout", "-bbox"); empty when the tool is missing or fails.
QString Pdftotext(const QString& mode, const QString& chemin) {
    const QString outil = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (outil.isEmpty()) return {};
    QProcess p;
    // The "-" target sends the result to standard output, which is read once the process ends.
    p.start(outil, {mode, chemin, QStringLiteral("-")});
    // Waits at most 60 seconds; a timeout gives empty text, as a missing tool does.
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString TexteDuPdf(const QString& chemin) {
    return Pdftotext(QStringLiteral("-layout"), chemin);
}

QList<MotPdf> MotsDuPdf(const QString& chemin) {
    static const QRegularExpression mot(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<MotPdf> mots;
    const QString sortie = Pdftotext(QStringLiteral("-bbox"), chemin);
    for (auto m = mot.globalMatch(sortie); m.hasNext();) {
        const auto t = m.next();
        // Captures 1 to 4 are xMin, yMin, xMax and yMax, which give the box's two corners; capture
        // 5 is the word.
        mots.append({t.captured(5), QRectF(QPointF(t.captured(1).toDouble(), t.captured(2).toDouble()),
                                           QPointF(t.captured(3).toDouble(), t.captured(4).toDouble()))});
    }
    return mots;
}
