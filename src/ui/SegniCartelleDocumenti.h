#pragma once
// The client's documents folders known as the book's across starts and machines: each holds a mark,
// a small file whose name the book records for the folder's path.

namespace nivaro
{

// At the start, once the book is open. The marks the book holds are told to the folders' checks
// (RicordaSegnoCartella). Each documents folder the start prepared (the sheets' and the cards') that
// the book has used must hold its mark: one without it is said, naming it, and the user is asked
// whether it is the book's all the same; Yes marks it; otherwise nothing is made, opened or written
// there, and no deletion goes on, until the folder holding the mark is back at its path (or the next
// start). A folder used for the first time is marked and recorded, not asked about, unless it holds
// another book's mark: that one is named and asked about, and taken only on Yes; until then nothing
// is made, opened or written there and no deletion goes on. One where the book's mark cannot be
// written (a folder this user may only read) is said, naming it, and recorded as used all the same:
// neither this start nor a later one can tell it from another folder at its path (nor after the
// user's Yes while it still cannot be marked). While the book
// cannot be read the folders are known only as the folders the start prepared.
void SegnaCartelleDocumenti();

// The marks the book holds now, told to the folders' checks: those of other operators' folders made
// since the start too.
void RileggiSegniCartelle();

// Why the folder at `cartella` is not taken as the book's when the book has not used it: it holds
// another book's mark and none of this one's. Empty otherwise.
QString SegnoDiUnAltroArchivio(const QString &cartella);

} // namespace nivaro
