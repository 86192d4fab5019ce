#pragma once

#include "reports/pagerapport.h"

#include <QWidget>
#include <memory>

// One page image of a report: the white sheet, as large as the widget allows with the sheet's
// proportions, in its middle.
class VuePage : public QWidget {
    Q_OBJECT

public:
    explicit VuePage(QWidget* parent = nullptr);

    // The page shown, kept as long as it is shown; nullptr shows a blank sheet.
    void definirPage(std::shared_ptr<const PageRapport> page);
    const PageRapport* page() const { return m_page.get(); }
    // Where the sheet is drawn in the widget.
    QRect rectFeuille() const;

signals:
    void clique();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::shared_ptr<const PageRapport> m_page;
};

// The cursor over a page that a click enlarges: a magnifying glass.
QCursor CurseurZoom();
