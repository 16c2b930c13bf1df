// Image lists: pictures addressed by index, each drawn from a drawable copy on
// the 16-bit surface, with an optional key colour.
#pragma once

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <deque>
#include <memory>
#include <string>

class TDXDraw;

class TPictureCollectionItem {
public:
    explicit TPictureCollectionItem(TDXDraw& dxdraw);
    ~TPictureCollectionItem();
    TPictureCollectionItem(const TPictureCollectionItem&) = delete;
    TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

    std::string Name;
    TPicture Picture;
    bool Transparent = false;
    TColor TransparentColor = clBlack;

    int Width() const { return Picture.Width(); }
    int Height() const { return Picture.Height(); }

    // Rebuilds the drawable copy from the picture: converted to RGB565, with the
    // key colour's RGB565 value as the key. Does nothing while the surface is not initialised.
    void Restore();
    void ReleaseCopy();
    bool HasCopy() const { return copy_ != nullptr; }

    // Copies the picture with its top-left corner at (x, y), clipped at the
    // surface's edges. Draws nothing without a drawable copy.
    void Draw(TDXDraw& dest, int x, int y);

private:
    TDXDraw& dxdraw_;
    std::shared_ptr<TSurface> copy_;
};

class TDXImageList {
public:
    explicit TDXImageList(TDXDraw& dxdraw);
    ~TDXImageList();
    TDXImageList(const TDXImageList&) = delete;
    TDXImageList& operator=(const TDXImageList&) = delete;

    // Raises "List index out of bounds (<index>)" for an index outside the list.
    TPictureCollectionItem& Items(int index);
    int Count() const { return int(items_.size()); }
    TPictureCollectionItem& Add();

    // Called by the surface when it comes up, and when it goes down.
    void Restore();
    void ReleaseCopies();

private:
    TDXDraw& dxdraw_;
    std::deque<TPictureCollectionItem> items_;
};
