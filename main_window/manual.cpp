/*
 * Maps the stored edition to its manual: "0" and "1" share the PDF, "2" has the text file.
 */
#include "main_window/manual.h"

namespace main_window {

std::optional<Manual> manualFor(const std::optional<QString>& variante) {
    const QString folder = QStringLiteral("lastor");
    if (variante == QLatin1String("0") || variante == QLatin1String("1"))
        return Manual{QStringLiteral("Der Lastor Handbuch"), QStringLiteral("pdf"), folder};
    if (variante == QLatin1String("2"))
        return Manual{QStringLiteral("Der Lastor Zenit Handbuch"), QStringLiteral("txt"), folder};
    // An empty optional equals none of the strings and ends here too.
    return std::nullopt;
}

} // namespace main_window
