#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/measure_text.h"
#include "core/status_display.h"
#include "core/translator.h"
#include "ui/preview/preview_tiles.h"
#include "window/preview_reading.h"
#include "window/preview_scene.h"
#include "window/preview_session.h"

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zondar::ui {

class PreviewView;
class ShortenedLabel;

// The preview of the drawings a job wrote: each is translated again from its tile into a
// scene, through the same translation and with the same naming, and nothing is written.
// Only the drawing on show is held, so memory stays that of one drawing however many
// a batch wrote.
class PreviewWindow : public QWidget, private StatusDisplay, private window::PreviewSessionDisplay {
    Q_OBJECT
public:
    PreviewWindow(MeasureText& measure, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Offers the drawings of a job, translated with standard or descriptive layer names, and
    // shows the first. A drawing of several tiles shows those that can be read.
    void ShowTiles(const QList<PreviewTile>& tiles, bool standard);
    // Shows the drawing at `index` of the offered ones; false when its tile cannot be read
    // or the reading was stopped, and the window says why.
    bool Load(int index);

    const window::PreviewScene* Scene() const { return session_.Scene(); }
    PreviewView* View() const { return view_; }
    // Writes a PNG picture of `size` pixels of what the view shows; false when it cannot.
    bool SavePicture(const QString& path, QSize size) const;
    // Writes the drawing of the job's tiles that meet the box drawn in the view, cut to the
    // box, as ntf2dxf --merge --box --clip writes it; false when no drawing was written. The
    // window's status says what was saved or why not.
    bool SaveBox(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void FillLayers();
    void SavePictureClick();
    void SaveBoxClick();
    void ShowBox(const std::optional<SiteBox>& box);
    void ShowCursor(std::optional<PlanePoint> grid);
    void SetBusy(bool busy) override;
    void ForgetBox() override;
    // Runs a handler of the window's controls; a failure that leaves it is reported in a box,
    // as the main window reports its own.
    template <typename Handler>
    void Guarded(Handler handler);

    // What the translation shows while it reads a tile.
    void ShowTranslating(const std::string&) override {}
    void ShowComplete() override {}
    void HideComplete() override {}
    void SetRecordsRead(int) override {}
    void SetEntitiesCreated(int) override {}
    void SetFilesTranslated(int) override {}
    void SetProgressRange(int max) override;
    void SetProgress(int position) override;
    void SetSelectionEnabled(bool) override {}
    void ShowError(const std::string& message) override;
    void PumpMessages() override;

    // What the reading of a drawing's tiles shows.
    void ShowReading(const std::string& ntfPath) override;
    std::string TakeErrors() override;
    void BeginDrawing(int index, const window::PreviewTile& tile) override;
    void ShowScene(const window::PreviewScene* scene) override;
    void SetStatus(const std::string& text) override;

    Translator translator_;
    window::PreviewSession session_;
    QList<PreviewTile> tiles_;  // as offered, for the names of pictures and sites
    std::string errors_;        // what the translation of the present tile reported
    QElapsedTimer pumpClock_;
    QString pictureFolder_;

    QComboBox* tileChoice_;
    QPushButton* fit_;
    QPushButton* savePicture_;
    QPushButton* saveBox_;
    QLabel* box_;
    QLabel* cursor_;
    QListWidget* layers_;
    PreviewView* view_;
    ShortenedLabel* status_;
    QProgressBar* progress_;
};

}  // namespace zondar::ui
