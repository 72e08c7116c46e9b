/*
 * Checks that FreshPages::populate brings exactly the whole pages inside a range into memory and
 * leaves their content alone, and that a form's backing store is already present at its first
 * exposure. The evidence comes from mincore, which residency turns into a string with one digit
 * per page. FreshMapping supplies untouched pages to start from. Where the kernel cannot populate
 * pages, the affected checks are skipped.
 */
#include "FreshPages.h"
#include "TApplication.h"
#include "TForm.h"

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

qsizetype pageSize() { return qsizetype(sysconf(_SC_PAGESIZE)); }

// Which pages from start on are in memory, as '1' and '0'.
QString residency(const void *start, qsizetype bytes)
{
    // mincore accepts only a page-aligned start, so the address is rounded down by clearing its
    // low bits. This relies on the page size being a power of two.
    const quintptr page = quintptr(pageSize());
    const quintptr first = quintptr(start) & ~(page - 1);
    // Counted from the rounded-down address. With 4096-byte pages, a start 100 bytes into a page
    // and a length of 4000 give a span of 4100, which rounds up to two entries in the vector.
    const qsizetype span = qsizetype(quintptr(start) + quintptr(bytes) - first);
    std::vector<unsigned char> present(size_t((span + pageSize() - 1) / pageSize()));
    if (mincore(reinterpret_cast<void *>(first), size_t(span), present.data()) != 0)
        return QStringLiteral("mincore failed");
    QString map;
    // Only the lowest bit of each byte is defined by mincore; the others must be masked off.
    for (unsigned char p : present)
        map += (p & 1) ? QLatin1Char('1') : QLatin1Char('0');
    return map;
}

// Eight pages no one has written to yet.
class FreshMapping
{
public:
    FreshMapping()
        : m_bytes(8 * pageSize()),
          m_start(mmap(nullptr, size_t(m_bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    { }
    ~FreshMapping()
    {
        if (m_start != MAP_FAILED)
            munmap(m_start, size_t(m_bytes));
    }
    // A copy would unmap the same pages a second time.
    FreshMapping(const FreshMapping &) = delete;
    FreshMapping &operator=(const FreshMapping &) = delete;

    bool isValid() const { return m_start != MAP_FAILED; }
    char *start() const { return static_cast<char *>(m_start); }
    qsizetype bytes() const { return m_bytes; }

private:
    // Has to stay declared before m_start, whose initialiser uses it: members are initialised in
    // order of declaration.
    qsizetype m_bytes;
    void *m_start;
};

} // namespace

class TestFreshPages : public QObject
{
    Q_OBJECT

private slots:
    void populatesOnlyWholePagesInside_data()
    {
        QTest::addColumn<qsizetype>("offset");
        QTest::addColumn<qsizetype>("pages"); // in pages, plus extraBytes
        QTest::addColumn<qsizetype>("extraBytes");
        QTest::addColumn<QString>("present");
        QTest::addColumn<bool>("populated");

        QTest::newRow("all eight pages") << qsizetype(0) << qsizetype(8) << qsizetype(0) << "11111111" << true;
        // The range starts 100 bytes into page 0 and ends 100 bytes into page 5, so only pages 1
        // to 4 lie wholly inside.
        QTest::newRow("ragged at both ends") << qsizetype(100) << qsizetype(5) << qsizetype(0) << "01111000" << true;
        QTest::newRow("ends on a page boundary") << qsizetype(0) << qsizetype(3) << qsizetype(10) << "11100000" << true;
        // With 4096-byte pages this runs from byte 100 to byte 4100: it crosses a page boundary
        // yet contains no whole page.
        QTest::newRow("less than a page") << qsizetype(100) << qsizetype(0) << qsizetype(4000) << "00000000" << false;
        QTest::newRow("nothing") << qsizetype(0) << qsizetype(0) << qsizetype(0) << "00000000" << false;
        QTest::newRow("a negative length") << qsizetype(0) << qsizetype(0) << qsizetype(-1) << "00000000" << false;
    }

    void populatesOnlyWholePagesInside()
    {
        QFETCH(qsizetype, offset);
        QFETCH(qsizetype, pages);
        QFETCH(qsizetype, extraBytes);
        QFETCH(QString, present);
        QFETCH(bool, populated);
        FreshMapping memory;
        QVERIFY(memory.isValid());
        // Confirms the starting point, so that any page found present later was brought in by
        // populate. The mapping must not be read or written before this.
        QCOMPARE(residency(memory.start(), memory.bytes()), QStringLiteral("00000000"));

        const bool done = FreshPages::populate(memory.start() + offset, pages * pageSize() + extraBytes);
        // Only a refusal where success was expected counts as a missing kernel feature. Success
        // where none was expected still fails below.
        if (populated && !done)
            QSKIP("this kernel cannot populate pages in one call");
        QCOMPARE(done, populated);
        QCOMPARE(residency(memory.start(), memory.bytes()), present);
    }

    void keepsWhatIsWritten()
    {
        FreshMapping memory;
        QVERIFY(memory.isValid());
        // Writing brings the pages into memory with known content, which populate must not replace
        // with zeroed pages.
        for (qsizetype i = 0; i < memory.bytes(); ++i)
            memory.start()[i] = char(i * 7);
        FreshPages::populate(memory.start(), memory.bytes());
        for (qsizetype i = 0; i < memory.bytes(); ++i)
            QCOMPARE(memory.start()[i], char(i * 7));
    }

    // The check runs at the window's first exposure, after the form's own
    // watcher (filters installed later run first) and before the toolkit
    // paints: by then the store must be the window's size and present.
    void windowsStoreIsPresentBeforeTheFirstPaint()
    {
        TForm form;
        form.SetWindowState(Ctl::TWindowState::wsMaximized);
        // Forces the native window into existence, so windowHandle() is not null and the filter
        // can be installed before Show().
        form.winId();
        struct ExposeCheck : QObject
        {
            TForm *form = nullptr;
            bool exposed = false;
            QSize storeSize;
            QString present;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Expose && !exposed) {
                    exposed = true;
                    // If the store does not paint into a QImage, the size stays empty and the
                    // comparison after the wait fails.
                    const auto *image = dynamic_cast<const QImage *>(form->backingStore()->paintDevice());
                    storeSize = image ? image->size() : QSize();
                    if (image)
                        present = residency(image->constBits(), image->sizeInBytes());
                }
                return false;
            }
        } check;
        check.form = &form;
        form.windowHandle()->installEventFilter(&check);
        form.Show();
        QTRY_VERIFY(check.exposed);

        QCOMPARE(check.storeSize, form.size());
        // A separate mapping tells whether the kernel can populate at all. It comes after the size
        // check, which therefore holds on any kernel.
        FreshMapping probe;
        if (!FreshPages::populate(probe.start(), probe.bytes()))
            QSKIP("this kernel cannot populate pages in one call");
        // Whole pages only: the first and last may be shared and unwritten.
        QCOMPARE(check.present.mid(1, check.present.size() - 2).count(QLatin1Char('0')), 0);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestFreshPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_freshpages.moc"
