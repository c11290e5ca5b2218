#pragma once
// A function window: an MDI child that shows calculated series (at most ten) as a paged table like
// a logger window's data page. It follows its sources: a new readout in a source window computes
// the functions again, and a source window that closes leaves the functions that used it empty.

#include "data/LoggerDaten.h"
#include "functions/Function.h"
#include "shell/ui/FensterZugang.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMdiSubWindow;
class QMenu;

namespace kv {
class DatenSeite;
struct DruckZiel;
}

namespace kv::functions {

struct SourceRef {
    int kind = 0;                // 0: a series of a logger window, 1: a function of a function window
    QPointer<QWidget> window;    // the source window; null once it has closed
    int channel = 0;             // series or function number, from 1
    QString name;                // as lists and messages show it
    // A source a restored view named whose window could not be opened (a data file gone, a logger
    // not answering): its number among such sources, 0 for none. The view keeps it, and the
    // function takes the window once it comes (sourceFound).
    int absent = 0;
};

struct FunctionEntry {
    Definition definition;
    QList<SourceRef> sources;
    Result result;
    bool sourceMissing = false;  // a source is gone: the function has no records
    QStringList waitingFor;      // sources gone or without records yet, by name
};

class FunctionWindow : public QWidget, public FunktionsFensterZugang {
    Q_OBJECT
public:
    explicit FunctionWindow(int slot, QWidget* parent = nullptr);
    ~FunctionWindow() override;

    // ---- what the main window sees ----
    QWidget* widget() override { return this; }
    int MyIndex() const override { return slot_; }
    QList<QMenu*> Menues() override;
    QList<QAction*> MenueleistenEintraege() override;
    void mnu_DDrucken_Click() override;

    // ---- functions ----
    const QList<FunctionEntry>& functions() const { return functions_; }
    // Adds a function (index 0) or replaces function `index` (from 1) and computes the window
    // again. False (and message 802) when an eleventh function would be added.
    bool setFunction(int index, const Definition& d, const QList<SourceRef>& sources);
    // Puts the functions of a restored view in place without computing them yet (the windows they
    // read from may still be on their way); recalculate() follows.
    void restoreFunctions(const QList<FunctionEntry>& entries);
    // Removes function `index` (from 1); series and functions elsewhere that used it lose it.
    void removeFunction(int index);
    // The function whose column holds the table's current cell; the first when none is current.
    int currentFunction() const;
    // Computes every function from its sources, asking at most once about error values and
    // reporting at most once a calculation error, a missing source and a missing common range.
    void recalculate();
    // The source window `w` has new data: recalculates when a function uses it.
    void sourceChanged(QWidget* w);
    // The source window `w` closes: its functions lose that source and are computed again as soon
    // as events run (message 800, no records).
    void sourceClosed(QWidget* w);
    // The missing source `absent` (SourceRef::absent) came as logger window `w`: the functions
    // naming it read it from now on and are computed again.
    void sourceFound(int absent, QWidget* w);
    // Function `index` of window `w` was removed: references to it go, those behind it move up.
    void functionRemoved(QWidget* w, int index);
    // This window reads (directly or through other function windows) from window `w`.
    bool dependsOn(const QWidget* w, int depth = 0) const;

    // ---- window ----
    QString title() const;
    void setTitle(const QString& t);
    QMdiSubWindow* frame() const;
    const LoggerDaten& data() const { return data_; }
    DatenSeite* page() const { return page_; }
    // The line above the table that names the functions waiting for a source (hidden when none waits).
    QLabel* notice() const { return notice_; }
    QAction* action(const QString& name) const { return actions_.value(name); }
    void CheckMenues();
    QSize sizeHint() const override;

    // ---- table commands ----
    // The table's records first..last (from 1) as tab-separated text: a heading line with the
    // function names, a line with their units, then one line per record.
    QString clipboardText(qint32 first, qint32 last) const;
    // Copies the rows the table shows (or the range the copy dialog chooses) to the clipboard.
    void copyVisible();
    void copyDialog();
    void exportData();
    // What the print dialog prints: the window's table as a report.
    DruckZiel printTarget() const;

signals:
    // The functions were computed again (function windows reading from this one follow).
    void recalculated();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void createMenus();
    void setTexts();
    void showTable();
    void layoutPage();
    QList<Source> resolve(const FunctionEntry& e, int ownIndex, bool& missing, QStringList& waiting) const;
    void showNotice();
    QAction* newAction(QMenu* m, const QString& name, std::function<void()> f, bool onlyWithoutReadout);

    int slot_;
    QList<FunctionEntry> functions_;
    LoggerDaten data_;
    DatenSeite* page_;
    QLabel* empty_;
    QLabel* notice_;   // which functions wait for which sources
    QMenu *menuFile_ = nullptr, *menuDiagram_ = nullptr, *menuFunction_ = nullptr, *menuWindow_ = nullptr,
          *menuConfiguration_ = nullptr;
    QList<QAction*> help_;   // Help and About on the menu bar
    QList<QAction*> recentFiles_;
    QHash<QString, QAction*> actions_;
    bool calculating_ = false;
    bool recalcPending_ = false;
};

// The function window in a slot, or nullptr.
FunctionWindow* FunctionWindowInSlot(int slot);
// Every open function window, by slot.
QList<FunctionWindow*> AllFunctionWindows();

} // namespace kv::functions
