#include "platform/DXImageList.h"

#include "common/Exception.h"
#include "platform/DXDraw.h"
#include "platform/SdlInternal.h"

TPictureCollectionItem::~TPictureCollectionItem() { ReleaseCopy(); }

void TPictureCollectionItem::ReleaseCopy()
{
    if (copy_) SDL_FreeSurface(copy_);
    copy_ = nullptr;
}

void TPictureCollectionItem::Restore()
{
    ReleaseCopy();
    if (!dxdraw_.Initialized() || Picture.Empty()) return;
    copy_ = SDL_ConvertSurfaceFormat(Picture.Surface(), SDL_PIXELFORMAT_RGB565, 0);
    if (!copy_) throw Exception("Surface cannot be made");
    if (Transparent) SDL_SetColorKey(copy_, SDL_TRUE, Rgb565(TransparentColor));
    SDL_SetSurfaceRLE(copy_, Transparent ? 1 : 0);
}

void TPictureCollectionItem::Draw(TDXDraw& dest, int x, int y, int /*patternIndex*/)
{
    SDL_Surface* target = dest.BackBuffer();
    if (!copy_ || !target) return;
    SDL_Rect dst{x, y, copy_->w, copy_->h};
    SDL_BlitSurface(copy_, nullptr, target, &dst);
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

TPictureCollectionItem& TDXImageList::Add() { return items_.emplace_back(dxdraw_); }

void TDXImageList::Restore()
{
    for (auto& item : items_) item.Restore();
}

void TDXImageList::ReleaseCopies()
{
    for (auto& item : items_) item.ReleaseCopy();
}
