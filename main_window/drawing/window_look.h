#pragma once

class QPalette;
class QWidget;

namespace Ui {
class ViewController;
}

namespace main_window {

// The main window's look without a style sheet, which would make every combo box build its
// pop-up at start; made after the widgets, with the styles as children of `window`, so that
// they are deleted after the widgets too. Names the logo and the pop-ups for screen readers.
void dressUp(Ui::ViewController& ui, QWidget* window);
// Secondary text from the window's own text colour, so that it stays readable in dark themes.
void followPalette(Ui::ViewController& ui, const QPalette& palette);
// The labels of all three groups get the widest one's width, so that the pop-ups of all
// groups start in one column at any font size.
void lineUpPopUps(Ui::ViewController& ui);

} // namespace main_window
