#pragma once

// Where the band map's scale lies: the edges of the shown band, pixels per
// kHz, the height of the off-screen drawing and the part of it the window
// shows. The low edge stands at the drawing's bottom; y grows downwards.
class BandMapView {
public:
    static constexpr int Scale = 60;  // x of the scale line
    static constexpr int Margin = 20; // drawing height beyond the scale
    static constexpr int WheelStep = 10;

    BandMapView();

    int LowKhz() const { return low_; }
    int HighKhz() const { return high_; }
    int PixelsPerKhz() const { return pixelsPerKhz_; }
    int DrawingHeight() const { return drawingHeight_; }
    int ImageHeight() const { return imageHeight_; }
    int ScrollOffset() const { return scroll_; }
    int Bottom() const { return drawingHeight_ - 10; }
    bool InBand(int khz) const { return khz >= low_ && khz <= high_; }

    // A band chosen: its low end comes into view.
    void ShowBand(int lowKhz, int highKhz, int zoom);
    // The window's image took a new height: the part of the drawing below the window keeps its height.
    void Resize(int imageHeight, int zoom);

    // Dragging with the left button held, and the wheel.
    void BeginDrag(int y) { dragFrom_ = y; }
    void DragTo(int y) { scroll_ = Clamped(dragFrom_ - y + saved_); }
    void EndDrag() { saved_ = scroll_; }
    // A wheel turned away from the user moves towards the low end of the band.
    void Wheel(bool awayFromUser);

    // Drawing y of a frequency: the nearest whole kHz, halves to the even one.
    int YOfKhz(double khz) const;
    // The whole kHz under a window y.
    int KhzAt(int y) const;
    // Drawing y of the rig marker's top: at the bottom without a rig.
    int RigMarkerY(int rigHz, int workingHz) const;

private:
    void Measure(int zoom);
    int Clamped(int offset) const;

    int low_;
    int high_;
    int pixelsPerKhz_ = 4;
    int imageHeight_ = 0;
    int drawingHeight_;
    int scroll_;
    int saved_;
    int dragFrom_ = 0;
};
