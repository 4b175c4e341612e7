#include "main_window/drawing/window_look.h"

#include "main_window/drawing/palette_colours.h"
#include "main_window/drawing/resource_image.h"
#include "main_window/drawing/rom_badges.h"
#include "main_window/drawing/rounded_style.h"
#include "ui_view_controller.h"

#include <QCoreApplication>

namespace main_window {

namespace {

QFont withWeight(QFont font, QFont::Weight weight) {
    font.setWeight(weight);
    return font;
}

// A coloured action button: white bold text, `hover` under the pointer. Disabled (Start
// until "initial" has ended) it keeps the style's grey, so it does not look usable.
void colourButton(QPushButton* button, const QColor& colour, const QColor& hover) {
    QPalette palette = button->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, colour);
        palette.setColor(group, QPalette::Light, hover);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
    }
    button->setPalette(palette);
    button->setFont(withWeight(button->font(), QFont::DemiBold));
}

} // namespace

void dressUp(Ui::ViewController& ui, QWidget* window) {
    auto* framed = new RoundedStyle({14, 6, 14, 6}, true);
    auto* accent = new RoundedStyle({26, 9, 26, 9}, false);
    framed->setParent(window);
    accent->setParent(window);

    QFont title = ui.title->font();
    title.setPointSize(20);
    ui.title->setFont(withWeight(title, QFont::DemiBold));
    followPalette(ui, window->palette());

    // Not a font on the groups: it would reach the combo boxes, whose pop-ups a font change
    // builds. The style draws their titles bold.
    for (QGroupBox* group : {ui.spiel, ui.grafik, ui.sound})
        group->setStyle(framed);
    for (QPushButton* button : {ui.handbuch, ui.mt32_oeffnen})
        button->setStyle(framed);
    ui.button_starten->setStyle(accent);
    ui.button_stoppen->setStyle(accent);
    // Darker under the pointer: white keeps well above 4.5:1 on both.
    colourButton(ui.button_starten, QColor(0x2e, 0x7d, 0x32), QColor(0x1b, 0x5e, 0x20));
    colourButton(ui.button_stoppen, QColor(0xc6, 0x28, 0x28), QColor(0xa3, 0x1b, 0x1b));
    lineUpPopUps(ui);

    drawRomBadges(ui.roms_yes, ui.roms_partial, ui.roms_no);
    ui.logo->setPixmap(resourcePixmap(QStringLiteral("derlastor"), window->devicePixelRatioF()));
    ui.logo->setAccessibleName(
        QCoreApplication::translate("ViewController", "Logo von Der Lastor"));
    // A pop-up's own name would be its current item; a screen reader names it by its label.
    for (auto [popUp, label] : {std::pair{ui.variante, ui.variante_label},
                                {ui.aufloesung, ui.aufloesung_label},
                                {ui.darstellung, ui.darstellung_label},
                                {ui.shader, ui.shader_label},
                                {ui.soundausgabe, ui.soundausgabe_label},
                                {ui.soundausgabe_zenit, ui.soundausgabe_label}})
        popUp->setAccessibleName(QString(label->text()).remove(QLatin1Char('&')));
}

void followPalette(Ui::ViewController& ui, const QPalette& palette) {
    QPalette subtitle = ui.subtitle->palette();
    subtitle.setColor(QPalette::WindowText, secondaryText(palette));
    ui.subtitle->setPalette(subtitle);
}

void lineUpPopUps(Ui::ViewController& ui) {
    const QList<QLabel*> labels{ui.variante_label, ui.aufloesung_label,   ui.darstellung_label,
                                ui.shader_label,   ui.soundausgabe_label, ui.roms_label};
    int widest = 0;
    for (QLabel* label : labels) {
        label->setMinimumWidth(0);
        widest = std::max(widest, label->sizeHint().width());
    }
    for (QLabel* label : labels)
        label->setMinimumWidth(widest);
}

} // namespace main_window
