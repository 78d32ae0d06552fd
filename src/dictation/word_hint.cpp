/*
 * Runs the word hint on the main window's controls. A source text chosen through the check box
 * becomes a sorted word list on a worker thread, and only the newest build's result reaches the
 * list model. Each key in the dictation box goes through txtBody_KeyDown, which grows or clears
 * the typed fragment in the window state, selects the first entry it begins, and moves the list
 * and the red fragment marker to the caret. A completion types the entry back into the box as key
 * events, which return through txtBody_KeyDown while autoCompleting_ is set. A hidden list keeps
 * its wanted top row in pendingTopRow_ until poslstWordsHint shows it.
 */
#include "dictation/word_hint.h"

#include "app/dialogs.h"
#include "app/frm_main.h"
#include "app/layout_record.h"
#include "app/text_files.h"
#include "app/twips.h"
#include "dictation/word_list.h"
#include "input/caps_lock.h"
#include "input/key_map.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QThread>

#include <memory>

namespace tingxie {

namespace {

constexpr int kBackspace = 8;
constexpr int kCapsLock = 20;
constexpr int kMinusKey = 189;
constexpr double kUsageHintPoints = 10;

bool isModifierKey(int keyCode)
{
    // Keys that only change the meaning of others leave the fragment as it is; txtBody_KeyDown
    // returns on them first.
    return keyCode == vk::Shift || keyCode == vk::Control || keyCode == vk::Alt || keyCode == kCapsLock;
}

bool beginsWith(const QString& entry, const QString& fragment)
{
    // Both sides are lowered with full Unicode case mapping, so "ap" begins "Apple".
    return entry.left(fragment.size()).toLower() == fragment.toLower();
}

}  // namespace

WordHint::WordHint(FrmMain& window)
    : QObject(&window), window_(window), capsLockOn_(&isCapsLockOn)
{
    setUpControls();
}

// Waiting comes before QObject's destructor deletes the builder threads, which are children of
// this object, so none is destroyed while running.
WordHint::~WordHint()
{
    // A build still running finishes first; its result goes nowhere.
    for (QThread* builder : builders_)
        builder->wait();
}

void WordHint::setUpControls()
{
    MainControls& ui = window_.ui;
    model_ = new QStringListModel(this);
    QListView* list = ui.lstWordsHint;
    list->setModel(model_);
    list->setUniformItemSizes(true);
    // Per-item scrolling makes the scroll bar's value the index of the top visible row, which
    // topRow and setTopRow rely on.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter takes Return and Enter on the list so they complete a word instead of acting as
    // list keys.
    list->installEventFilter(this);
    connect(list, &QListView::doubleClicked, this, &WordHint::lstWordsHint_DblClick);
    // The marker is placed for one top row; any scrolling hides it until setWordsHintLeft places
    // it again.
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, ui.picWordsHintLeft, &QWidget::hide);

    // Red letters on the selection colour, over the selected row.
    QPalette marker = ui.picWordsHintLeft->palette();
    marker.setColor(QPalette::Window, list->palette().color(QPalette::Active, QPalette::Highlight));
    ui.picWordsHintLeft->setPalette(marker);
    ui.picWordsHintLeft->setAutoFillBackground(true);
    ui.picWordsHintLeft->setFrameShape(QFrame::NoFrame);
    QPalette letters = ui.lblWordsHintLeft->palette();
    letters.setColor(QPalette::WindowText, Qt::red);
    ui.lblWordsHintLeft->setPalette(letters);
    ui.lblWordsHintLeft->setIndent(0);
    ui.lblWordsHintLeft->setMargin(0);
    ui.lblWordsHintLeft->installEventFilter(this);
    ui.picWordsHintLeft->installEventFilter(this);

    ui.txtUseHint->installEventFilter(this);
    // Mouse presses on a QPlainTextEdit arrive at its viewport, so both are watched.
    ui.txtUseHint->viewport()->installEventFilter(this);

    connect(ui.chkWordsHint, &QCheckBox::toggled, this, &WordHint::chkWordsHint_Click);
}

void WordHint::chkWordsHint_Click()
{
    MainControls& ui = window_.ui;
    Dialogs& dialogs = window_.dialogs();
    // Unchecking hides the list, the marker and the usage hint but keeps words_, so a later Yes
    // can reuse them.
    if (!ui.chkWordsHint->isChecked()) {
        turnOff();
        return;
    }
    // Keys typed the moment a dialog closes belong in the box, not in the check box.
    ui.txtBody->setFocus();
    if (!words_.isEmpty()
        && dialogs.askYesNo(&window_, QStringLiteral("是否继续使用已加载的单词列表？"), QStringLiteral("请问："),
                            Dialogs::Answer::Yes)
               == Dialogs::Answer::Yes) {
        // A Yes keeps the current list and opens no file dialog.
        ui.txtBody->setFocus();
        return;
    }
    const QString path = dialogs.openFile(&window_, QStringLiteral("打开原文"),
                                          QStringLiteral("文本文件|*.txt|所有文件|*.*"), sourceSuggestion());
    // A cancelled dialog unchecks the box, which re-enters here through the toggled signal and
    // turns the hint off.
    if (path.isEmpty()) {
        ui.chkWordsHint->setChecked(false);
        return;
    }
    // Stored before the read, so the next dialog also starts at this path when reading fails.
    wordsSourceFileName_ = path;
    QString text;
    QString reason;
    if (!readTextFile(path, &text, &reason)) {
        dialogs.message(&window_, QStringLiteral("无法读取文件：") + path + QLatin1Char('\n') + reason,
                        QStringLiteral("注意："));
        ui.chkWordsHint->setChecked(false);
        return;
    }
    // The list appears at the caret with the words it already holds while the new ones are built.
    poslstWordsHint();
    startBuild(text);
    ui.txtBody->setFocus();
}

QString WordHint::sourceSuggestion() const
{
    if (!wordsSourceFileName_.isEmpty())
        return wordsSourceFileName_;
    // Never the dictation's own name: Enter would make the learner's typing the word list.
    // A transcript usually lies beside its recording.
    const QString media = window_.ui.txtFileName->text().trimmed();
    const QString beside = media.isEmpty() ? window_.state().bodyFileName : media;
    // The trailing slash makes the dialog open inside the folder; example: a recording at /m/a.mp3
    // gives /m/.
    if (beside.isEmpty())
        return QDir::homePath() + QLatin1Char('/');
    return QFileInfo(beside).absolutePath() + QLatin1Char('/');
}

void WordHint::turnOff()
{
    MainControls& ui = window_.ui;
    ui.lstWordsHint->hide();
    ui.picWordsHintLeft->hide();
    ui.txtUseHint->hide();
    ui.txtBody->setFocus();
}

// A book-length text takes a while; the window goes on meanwhile, and keys
// work on the list as it stands. The latest build wins.
void WordHint::startBuild(const QString& text)
{
    // Each build gets a number; the finished handler compares it with latestBuild_ so only the
    // newest build's list is taken.
    const int build = ++latestBuild_;
    building_ = true;
    // Shared by the worker and the finished handler, so the list lives as long as either needs it.
    auto result = std::make_shared<QStringList>();
    QThread* builder = QThread::create([text, result] { *result = buildWordList(text); });
    builder->setParent(this);
    builders_.append(builder);
    // With this object as context, the handler runs on the main thread after the worker ends.
    // Every finished builder is removed and deleted, superseded ones too, but building_ clears
    // only for the newest.
    connect(builder, &QThread::finished, this, [this, builder, build, result] {
        builders_.removeOne(builder);
        builder->deleteLater();
        if (build != latestBuild_)
            return;
        building_ = false;
        takeWordList(*result);
    });
    builder->start();
}

void WordHint::takeWordList(const QStringList& words)
{
    MainControls& ui = window_.ui;
    words_ = words;
    model_->setStringList(words_);
    // A top row waiting for the old list's entries no longer applies.
    pendingTopRow_.reset();
    // A fragment typed during the build is looked up in the new list at once.
    if (!window_.state().pressedLetters.isEmpty())
        locateWordIndex();
    setWordsHintLeft();
    if (ui.chkWordsHint->isChecked()) {
        // The usage hint shows once per WordHint, at the first list taken while the box is
        // checked.
        if (!useHintShown_) {
            showUsageHint();
            useHintShown_ = true;
        }
        ui.txtBody->setFocus();
    }
    emit wordListBuilt();
}

void WordHint::showUsageHint()
{
    MainControls& ui = window_.ui;
    const QString text = QStringLiteral("<--回车或Ctrl+回车 自动补全\nCtrl+上下键 进行选择");
    QFont font = ui.lblUseHint->font();
    font.setPointSizeF(kUsageHintPoints);
    ui.lblUseHint->setFont(font);
    ui.lblUseHint->setText(text);
    ui.lblUseHint->adjustSize();
    ui.txtUseHint->setFont(font);
    ui.txtUseHint->setPlainText(text);

    const QRectF label = twips::geometry(ui.lblUseHint);
    const QRectF list = twips::geometry(ui.lstWordsHint);
    const QRectF frame = twips::geometry(ui.frameBody);
    // The 50 twips pad the label's text; the box stands 10 twips right of the list, its middle
    // level with the list's middle.
    const double width = label.width() + 50;
    const double height = label.height() + 50;
    twips::setGeometry(ui.txtUseHint, {frame.left() + list.left() + list.width() + 10,
                                       list.top() + list.height() / 2 - height / 2, width, height});
    ui.txtUseHint->raise();
    ui.txtUseHint->show();
}

bool WordHint::offersWord() const
{
    // All three must hold: a fragment, a shown list and a selected entry.
    return !window_.state().pressedLetters.isEmpty() && !window_.ui.lstWordsHint->isHidden() && selectedIndex() >= 0;
}

void WordHint::txtBody_KeyDown(int keyCode, int shift)
{
    MainControls& ui = window_.ui;
    QString& letters = window_.state().pressedLetters;
    if (isModifierKey(keyCode) || !ui.chkWordsHint->isChecked())
        return;
    // Ctrl chords move the selection or complete with Ctrl+Enter; they change the fragment only by
    // clearing it after a completion. Example: nothing selected and a non-empty list, Ctrl+Down
    // selects entry 0.
    if (shift == kCtrlBit) {
        const int selected = selectedIndex();
        if (keyCode == vk::Down && selected < words_.size() - 1) {
            selectEntry(selected + 1);
        } else if (keyCode == vk::Up && selected > 0) {
            selectEntry(selected - 1);
        } else if (keyCode == vk::Enter && selected >= 0) {
            ctrlEnterCompletion();
            letters.clear();
            poslstWordsHint();
        }
        // The marker belongs to the old selection, so any Ctrl key hides it.
        ui.picWordsHintLeft->hide();
        return;
    }
    // Alt+Enter types the rest of the entry; the fragment is cleared afterwards since the word is
    // done.
    if (shift == kAltBit && keyCode == vk::Enter && offersWord()) {
        enterCompletion();
        letters.clear();
        return;
    }
    if (keyCode == vk::Esc) {
        ui.lstWordsHint->hide();
        ui.picWordsHintLeft->hide();
        letters.clear();
        return;
    }
    const bool letterKey = keyCode >= vk::A && keyCode <= vk::A + 25;
    if (keyCode == kBackspace) {
        if (letters.size() <= 1) {
            letters.clear();
        } else {
            letters.chop(1);
            locateWordIndex();
        }
    } else if ((letterKey || keyCode == kMinusKey) && !autoCompleting_) {
        // Upper case when exactly one of Shift and Caps Lock holds; with both or neither, the
        // letter is lowered from its offset to vk::A.
        if (keyCode == kMinusKey)
            letters += QLatin1Char('-');
        else if ((shift == kShiftBit) != capsLockOn_())
            letters += QChar(keyCode);
        else
            letters += QChar(keyCode - vk::A + 'a');
        // While a completion sends its own keys, letters fall into the clearing branch below
        // instead of starting a new fragment.
        locateWordIndex();
    } else {
        // Any other key ends the fragment.
        letters.clear();
    }
    // Every key that gets here shows the list at the caret again, even with an empty fragment.
    poslstWordsHint();
    setWordsHintLeft();
}

void WordHint::enterCompletion()
{
    autoCompleting_ = true;
    const QString entry = selectedEntry();
    const QString& letters = window_.state().pressedLetters;
    // Example: fragment "ap" and entry "apple" type "ple"; fragment "ap" and entry "banana" send
    // two backspaces and "banana". Both lengths are read before the keys go out, since each
    // backspace shortens pressedLetters.
    if (beginsWith(entry, letters))
        typeIntoBody(0, entry.mid(letters.size()));
    else
        typeIntoBody(static_cast<int>(letters.size()), entry);
    autoCompleting_ = false;
}

// The fragment before the caret becomes the entry in its own spelling.
void WordHint::ctrlEnterCompletion()
{
    QPlainTextEdit* box = window_.ui.txtBody;
    QTextCursor cursor = box->textCursor();
    const int caret = cursor.selectionStart();
    // The fragment's length counts back from the caret, stopping at 0 at the box's start.
    const int fragmentStart = std::max(0, caret - static_cast<int>(window_.state().pressedLetters.size()));
    cursor.setPosition(fragmentStart);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    // The entry replaces the fragment in one edit, in the entry's spelling, without key events;
    // example: "ap" before the caret and entry "Apple" become "Apple".
    cursor.insertText(selectedEntry());
    box->setTextCursor(cursor);
}

// Keys sent to the dictation box pass the window's shortcuts, the hint and
// the box like typed ones, and are done when this returns.
void WordHint::typeIntoBody(int backspaces, const QString& text)
{
    QPlainTextEdit* box = window_.ui.txtBody;
    // Focus first, so the keys act where the user's typing would.
    box->setFocus();
    auto send = [box](int key, Qt::KeyboardModifiers modifiers, const QString& character) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, character);
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, character);
        QCoreApplication::sendEvent(box, &release);
    };
    for (int i = 0; i < backspaces; ++i)
        send(Qt::Key_Backspace, Qt::NoModifier, {});
    // Entries hold only ASCII letters, '|' and '-', the characters buildWordList keeps. A letter
    // is sent as Key_A plus its offset, with Shift for upper case.
    for (QChar c : text) {
        if (c == QLatin1Char('-'))
            send(Qt::Key_Minus, Qt::NoModifier, c);
        else if (c == QLatin1Char('|'))
            send(Qt::Key_Bar, Qt::ShiftModifier, c);
        else
            send(Qt::Key_A + (c.toUpper().unicode() - 'A'), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, c);
    }
}

void WordHint::lstWordsHint_DblClick()
{
    MainControls& ui = window_.ui;
    ui.txtUseHint->hide();
    ui.txtBody->setFocus();
    // With a fragment, a double click acts as Alt+Enter and passes the same checks in
    // txtBody_KeyDown.
    if (!window_.state().pressedLetters.isEmpty()) {
        txtBody_KeyDown(vk::Enter, kAltBit);
        return;
    }
    if (selectedIndex() < 0)
        return;
    // Without a fragment the whole entry is typed; autoCompleting_ keeps its letters from becoming
    // a fragment.
    autoCompleting_ = true;
    typeIntoBody(0, selectedEntry());
    autoCompleting_ = false;
}

void WordHint::lstWordsHint_KeyDown(int keyCode, int)
{
    if (keyCode == vk::Enter)
        lstWordsHint_DblClick();
}

void WordHint::txtUseHint_MouseDown(Qt::MouseButton button)
{
    QPlainTextEdit* box = window_.ui.txtUseHint;
    box->hide();
    // Any click hides the usage hint; only a right click goes further.
    if (button != Qt::RightButton)
        return;
    // The right click was meant for what the box covered: its menu opens there.
    box->setEnabled(false);
    const QPoint at = QCursor::pos();
    // The hint is already hidden, so widgetAt finds the widget beneath it at the cursor.
    if (QWidget* below = QApplication::widgetAt(at)) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, below->mapFromGlobal(at), at);
        QCoreApplication::sendEvent(below, &menu);
    }
    box->setEnabled(true);
}

void WordHint::locateWordIndex()
{
    const WordMatch match = tingxie::locateWordIndex(words_, window_.state().pressedLetters);
    // A miss (-1) clears the selection; a top row is set, or kept for later when the list is
    // hidden.
    selectEntry(match.selectedIndex);
    if (match.topRow)
        setTopRow(*match.topRow);
}

void WordHint::setWordsHintLeft()
{
    MainControls& ui = window_.ui;
    const QString& letters = window_.state().pressedLetters;
    QListView* list = ui.lstWordsHint;
    // Without a fragment or a shown list the marker has nothing to mark.
    if (letters.isEmpty() || list->isHidden()) {
        ui.picWordsHintLeft->hide();
        return;
    }
    QLabel* label = ui.lblWordsHintLeft;
    QFont font = label->font();
    // The caption takes the list's point size so it covers the row's letters exactly.
    font.setPointSizeF(list->font().pointSizeF());
    label->setFont(font);
    const int selected = selectedIndex();
    // Example: fragment "ap" with "Apple" selected reads "Ap".
    label->setText(wordsHintLeftCaption(letters, selectedEntry(), selected >= 0));
    label->adjustSize();

    // Rows are as high as the list's font needs; the marker covers one exactly.
    const int rowPixels = model_->rowCount() > 0 ? list->sizeHintForRow(0) : label->height();
    WordsHintLeftInput in;
    in.fragmentEmpty = false;
    in.listVisible = true;
    in.selectedIndex = selected;
    in.topRow = topRow();
    in.list = twips::geometry(list);
    // Pixels become twips by kTwipsPerPixel, the unit placeWordsHintLeft works in.
    in.firstRowTop = list->viewport()->y() * kTwipsPerPixel;
    in.rowHeight = rowPixels * kTwipsPerPixel;
    in.caption = QSizeF(label->width() * kTwipsPerPixel, rowPixels * kTwipsPerPixel);
    in.scrollBarWidth = window_.state().scrollBarWidth;
    const std::optional<QRectF> place = placeWordsHintLeft(in);
    if (!place) {
        ui.picWordsHintLeft->hide();
        return;
    }
    twips::setGeometry(label, {0, 0, in.caption.width(), in.caption.height()});
    twips::setGeometry(ui.picWordsHintLeft, *place);
    ui.picWordsHintLeft->show();
    ui.picWordsHintLeft->raise();
}

void WordHint::poslstWordsHint()
{
    MainControls& ui = window_.ui;
    QListView* list = ui.lstWordsHint;
    LstWordsHintInput in;
    in.caretPixels = ui.txtBody->cursorRect().topLeft();
    in.bodyFontPoints = ui.txtBody->font().pointSizeF();
    in.frame = twips::geometry(ui.frameBody);
    in.body = twips::geometry(ui.txtBody);
    // Twelve rows, as high as the list's font makes them.
    if (model_->rowCount() > 0)
        twips::setHeight(list, (12 * list->sizeHintForRow(0) + 2 * list->frameWidth()) * kTwipsPerPixel);
    const QRectF rect = twips::geometry(list);
    in.list = rect.size();
    // Only a list that was hidden scrolls to its selection and takes a pending top row; a shown
    // one keeps its scroll.
    const bool wasHidden = list->isHidden();
    list->show();
    list->raise();
    twips::setGeometry(list, QRectF(placeLstWordsHint(in), rect.size()));
    if (wasHidden) {
        if (const int selected = selectedIndex(); selected >= 0)
            list->scrollTo(model_->index(selected));
        if (pendingTopRow_)
            setTopRow(*pendingTopRow_);
    }
    // Cleared in every case, so a stale row is never applied at a later showing.
    pendingTopRow_.reset();
}

int WordHint::selectedIndex() const
{
    const QItemSelectionModel* selection = window_.ui.lstWordsHint->selectionModel();
    const QModelIndex current = selection->currentIndex();
    // Both a valid current row and its being selected are needed; otherwise -1.
    return current.isValid() && selection->isSelected(current) ? current.row() : -1;
}

int WordHint::topRow() const
{
    // With per-item scrolling this value is the top visible row.
    return window_.ui.lstWordsHint->verticalScrollBar()->value();
}

void WordHint::selectEntry(int index)
{
    QItemSelectionModel* selection = window_.ui.lstWordsHint->selectionModel();
    if (index < 0)
        selection->clear();
    else
        selection->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

void WordHint::setTopRow(int row)
{
    QListView* list = window_.ui.lstWordsHint;
    // A hidden list's row waits for poslstWordsHint to apply it.
    if (list->isHidden()) {
        pendingTopRow_ = row;
        return;
    }
    list->verticalScrollBar()->setValue(row);
}

QString WordHint::selectedEntry() const
{
    const int selected = selectedIndex();
    return selected >= 0 ? words_.value(selected) : QString();
}

bool WordHint::eventFilter(QObject* watched, QEvent* event)
{
    const MainControls& ui = window_.ui;
    // A double click on the marker acts on the row beneath it.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == ui.lblWordsHintLeft || watched == ui.picWordsHintLeft)) {
        lblWordsHintLeft_DblClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress
        && (watched == ui.txtUseHint || watched == ui.txtUseHint->viewport())) {
        txtUseHint_MouseDown(static_cast<QMouseEvent*>(event)->button());
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == ui.lstWordsHint) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and keypad Enter both complete; other list keys pass on.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            lstWordsHint_KeyDown(vk::Enter, 0);
            return true;
        }
    }
    return false;
}

}  // namespace tingxie
