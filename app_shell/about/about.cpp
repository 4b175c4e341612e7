/*
 * Fills a form with credits, version and logo, in two stages. The constructor builds the widgets,
 * fonts and colours and reads the version once; the credits and version texts are set in
 * viewDidAppear, so the year is the one at showing time. Palette changes come back through
 * changeEvent to recolour the credits.
 */
#include "app_shell/about/about.h"

#include "main_window/drawing/palette_colours.h"
#include "main_window/drawing/resource_image.h"
#include "platform/bundle.h"
#include "ui_about.h"

#include <QDate>
#include <QEvent>
#include <QPushButton>

namespace {

std::optional<QString> shortVersion() {
    const QString text = platform::Bundle::main().shortVersionString();
    // An empty string becomes nullopt here, because versionText falls back to "unbekannt" only for
    // a missing value, not for an empty one.
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

About::About(QWidget* parent)
    : AppearingView(parent), appVersion(shortVersion()), ui_(std::make_unique<Ui::About>()) {
    ui_->setupUi(this);
    copyright = ui_->copyright;
    version = ui_->version;
    // Set like the main window's, without a style sheet.
    QFont name = ui_->name->font();
    name.setPointSize(18);
    name.setWeight(QFont::DemiBold);
    ui_->name->setFont(name);
    ui_->logo->setPixmap(
        main_window::resourcePixmap(QStringLiteral("derlastor"), devicePixelRatioF()));
    ui_->logo->setAccessibleName(tr("Logo von Der Lastor"));
    followPalette();
    connect(ui_->cancel, &QPushButton::clicked, this, [this] { cancel_(ui_->cancel); });
}

About::~About() = default;

void About::viewDidAppear() {
    copyright->setText(creditsText(QDate::currentDate().toString(QStringLiteral("yyyy"))));
    version->setText(versionText(appVersion));
    if (liesInWindow())
        window()->setWindowTitle(tr("Über"));
}

void About::followPalette() {
    QPalette credits = copyright->palette();
    // The colour is derived from this widget's palette but set on the label alone, so the change
    // does not alter the palette it came from.
    credits.setColor(QPalette::WindowText, main_window::secondaryText(palette()));
    copyright->setPalette(credits);
}

void About::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followPalette();
}

void About::cancel_(QObject*) {
    if (liesInWindow())
        window()->close();
}

QString About::creditsText(const QString& year) {
    return QStringLiteral("Der Lastor © 1993 Arktis Software\n") +
           tr("Oberfläche: © %1 Das Der-Lastor-Team").arg(year) + QLatin1Char('\n') +
           QStringLiteral("DOSBox-X © 2011-2022 The DOSBox-X Team");
}

QString About::versionText(const std::optional<QString>& appVersion) {
    // Without a version string the line says so instead of ending in nothing.
    return tr("Version ") + appVersion.value_or(tr("unbekannt"));
}
