// The board guide's costly moments after start-up: a highlight's first
// paint with its three looks, and a popup's first build and show when the
// pointer first enters its highlight. Each popup sample uses a main window of
// its own, since only the first entry builds the popup.
#include "GuideClasses.h"
#include "HighlightStyle.h"
#include "Messages.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TMainForm.h"
#include "TPopupForm.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kPopupSamples = 21;
constexpr int kPaintTimeoutMs = 5000;

// Notes whether a window has painted anything since it was armed.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted() const { return m_painted; }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window)
            m_painted = true;
        return false;
    }

    QWidget *m_window;
    bool m_painted = false;
};

// The main window as the program shows it, without the supporter's build
// (that happens at the first idle moment and is timed by the start-up runs).
std::unique_ptr<TMainForm> shownMainForm()
{
    std::unique_ptr<TMainForm> form(TForm::Create<TMainForm>());
    Application()->SetOnIdle({});
    form->Show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    // The highlights build their looks at their first paint.
    const auto highlights = form->findChildren<TBoardHighlight *>();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kPaintTimeoutMs
           && std::any_of(highlights.begin(), highlights.end(), [](auto *h) { return h->IdleImage().isNull(); }))
        QCoreApplication::processEvents();
    return form;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

} // namespace

class BenchSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        StandardClasses::registerAll();
        GuideClasses::registerAll();
    }

    // From the pointer's entry to the popup painted on screen.
    void popupFirstShow_data()
    {
        QTest::addColumn<QString>("highlight");
        for (const char *name : {"PowerHighlight", "USBHighlight", "DCINHighlight", "DataHighlight", "LedHighlight",
                                 "InputHighlight", "FilterHighlight"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void popupFirstShow()
    {
        QFETCH(QString, highlight);
        std::vector<double> samples;
        for (int i = 0; i < kPopupSamples; ++i) {
            const std::unique_ptr<TMainForm> form = shownMainForm();
            QVERIFY(form);
            auto *h = form->findChild<TBoardHighlight *>(highlight);
            QVERIFY(h && !h->Popup());
            QElapsedTimer timer;
            timer.start();
            Messages::send(h, Messages::CM_MOUSEENTER);
            QVERIFY(h->Popup());
            const PaintWatch watch(h->Popup());
            while (!watch.painted() && timer.elapsed() < kPaintTimeoutMs)
                QCoreApplication::processEvents();
            samples.push_back(double(timer.nsecsElapsed()) / 1e6);
            QVERIFY(watch.painted());
        }
        QTest::setBenchmarkResult(median(samples), QTest::WalltimeMilliseconds);
    }

    // The largest highlight's three looks: the per-pixel pass alone, and the
    // whole first paint (the photograph under it, the three looks, drawing).
    void largestHighlightLooks_data()
    {
        QTest::addColumn<bool>("wholePaint");
        QTest::newRow("tint of the three looks") << false;
        QTest::newRow("first paint") << true;
    }

    void largestHighlightLooks()
    {
        QFETCH(bool, wholePaint);
        const std::unique_ptr<TMainForm> form = shownMainForm();
        QVERIFY(form);
        const auto highlights = form->findChildren<TBoardHighlight *>();
        const auto largest = *std::max_element(highlights.begin(), highlights.end(), [](auto *a, auto *b) {
            return a->width() * a->height() < b->width() * b->height();
        });
        const HighlightStyle &style = HighlightStyle::of(largest->HighlightType());
        if (!wholePaint) {
            const QImage under = largest->IdleImage();
            QBENCHMARK {
                for (const auto &[strength, whiteCore] :
                     {std::pair{style.idleStrength, false}, std::pair{style.focusStrength, true},
                      std::pair{style.hotStrength, false}}) {
                    QImage look = under.copy();
                    HighlightStyle::tintEllipse(look, strength, style.tint, whiteCore);
                }
            }
            return;
        }
        QWidget *board = largest->parentWidget();
        QBENCHMARK {
            TBoardHighlight fresh(board);
            fresh.SetBounds(largest->x(), largest->y(), largest->width(), largest->height());
            fresh.SetHighlightType(largest->HighlightType());
            fresh.grab();
        }
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    BenchSettings bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_settings.moc"
