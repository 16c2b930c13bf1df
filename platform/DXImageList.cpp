/*
 * Keeps for each picture a converted surface that is blitted onto the 16-bit back buffer. A list
 * registers with its surface when built and leaves it when destroyed, so the surface must outlive
 * the list. An added item, or one whose picture was changed, shows the new picture only after
 * Restore.
 */
#include "platform/DXImageList.h"

#include "common/Exception.h"
#include "platform/DXDraw.h"
#include "platform/SdlInternal.h"

TPictureCollectionItem::TPictureCollectionItem(TDXDraw& dxdraw)
    : dxdraw_(dxdraw)
{
}

TPictureCollectionItem::~TPictureCollectionItem() = default;

void TPictureCollectionItem::ReleaseCopy() { copy_.reset(); }

void TPictureCollectionItem::Restore()
{
    ReleaseCopy();
    if (!dxdraw_.Initialized() || Picture.Empty()) return;
    copy_ = Picture.Rgb565();
    if (!copy_) throw Exception("Surface cannot be made");
    SDL_Surface* copy = copy_->s;
    // The key is compared with converted pixels, so colours that reduce to the same RGB565 value
    // turn transparent together.
    if (Transparent) SDL_SetColorKey(copy, SDL_TRUE, Rgb565(TransparentColor));
    SDL_SetSurfaceRLE(copy, Transparent ? 1 : 0);
}

void TPictureCollectionItem::Draw(TDXDraw& dest, int x, int y)
{
    SDL_Surface* target = dest.Internal().backBuffer;
    if (!copy_ || !target) return;
    SDL_Rect dst{x, y, copy_->s->w, copy_->s->h};
    SDL_BlitSurface(copy_->s, nullptr, target, &dst);
}

TDXImageList::TDXImageList(TDXDraw& dxdraw)
    : dxdraw_(dxdraw)
{
    dxdraw_.Attach(this);
}

TDXImageList::~TDXImageList() { dxdraw_.Detach(this); }

TPictureCollectionItem& TDXImageList::Items(int index)
{
    if (index < 0 || index >= Count()) throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return items_[size_t(index)];
}

// Growing a deque at its end leaves its elements in place, so references handed out earlier stay
// valid.
TPictureCollectionItem& TDXImageList::Add() { return items_.emplace_back(dxdraw_); }

void TDXImageList::Restore()
{
    for (auto& item : items_) item.Restore();
}

void TDXImageList::ReleaseCopies()
{
    for (auto& item : items_) item.ReleaseCopy();
}
