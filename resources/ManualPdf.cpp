// Renders the user manual (Markdown) into a PDF: zem_manual_pdf MANUAL.md OUTPUT.pdf
// Run with QT_QPA_PLATFORM=offscreen; it needs no display.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

// Returns 2 for a wrong number of arguments and 1 when the manual cannot be read; the output is
// not opened in either case.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MANUAL.md OUTPUT.pdf\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle(QStringLiteral("Zembrane Mac User Manual"));
    pdf.setCreator(QStringLiteral("Zembrane"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    // Has to be set before the page size is computed below, which is in pixels at this resolution.
    pdf.setResolution(300);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&pdf); // lay out at the PDF's resolution
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setMarkdown(QString::fromUtf8(in.readAll()));
    // The printable width is 210 - 2 * 18 = 174 mm, about 2055 pixels at 300 dpi. With a page size
    // set, print() keeps the document's own page breaks.
    doc.setPageSize(pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    doc.print(&pdf);
    return 0;
}
