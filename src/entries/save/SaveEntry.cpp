/*
 * Carries one entry from the user's object into the database as a chain of steps that stops at the
 * first false. The steps work on a copy, in which dates, rights and recurrence are settled, and on
 * an image of that copy in the character set of the file. The user's object takes over the stored
 * form only after the commit. The flush, the network notice and outside mail come last, and
 * recipients whose mail failed lead to a second save that sends none.
 */
#include "entries/save/SaveEntry.h"

#include "entries/DatabaseSession.h"
#include "entries/EntryRecord.h"
#include "entries/kinds/EntryKind.h"
#include "entries/save/Rescue.h"
#include "entries/save/StoreRepeatKey.h"
#include "entries/sets/EntrySets.h"
#include "entries/sets/Notification.h"
#include "entries/words/WordList.h"
#include "platform/CodePage.h"
#include "storage/Messages.h"

namespace qv {
namespace {

constexpr int kAtCheckEntry = 400;
constexpr int kAtPrepareNotification = 721;
constexpr int kAtReadStoredEntry = 911;

// Typed content: a change to it calls for new word lists, and it earns the user a rescue file when
// the file locks cannot be had.
constexpr ChangeFlags kTypedChanges{ChangedText, ChangedAddress, ChangedPhones};
constexpr ChangeFlags kAlarmChanges{ChangedDate, ChangedAlarm,  ChangedAssignees,
                                    ChangedText, ChangedRights, ChangedRecurrence};

/// Converts a copy to OEM. Many OEM characters do not survive the way to ANSI and back, so a string that the
/// user has left alone keeps its stored bytes.
EntryBuffers InOem(const EntryBuffers& entry, const EntryBuffers* stored)
{
    EntryBuffers image = entry;
    ConvertToOem(image);
    // Stored bytes can be reused only if they are OEM while the entry's strings are ANSI. In the
    // other cases the plain conversion stands.
    if (stored == nullptr || stored->header.IsAnsi() || !entry.header.IsAnsi())
        return image;

    // Both sides are compared in ANSI. If the converted stored text equals the entry's, the user
    // did not touch it, and the stored bytes replace the newly converted ones.
    if (OemToAnsi(stored->text) == entry.text)
        image.text = stored->text;
    // Each field is judged alone, so an edit to one leaves the stored bytes of the others as they
    // were.
    for (const AddressField& field : kAddressFields)
        if (OemToAnsi(stored->address.*field.member) == entry.address.*field.member)
            image.address.*field.member = stored->address.*field.member;
    return image;
}

/// The indexer may have been at work since the entry was read, and a copy never shares its source's lists.
void TakeIndexerFields(EntryHeader& header, const EntryHeader& stored)
{
    header.oldWordList = stored.oldWordList;
    header.newWordList = stored.newWordList;
    header.reserved24 = stored.reserved24;
    header.reserved26 = stored.reserved26;
    // Set takes the stored value either way, so a flag that is off in the stored entry is switched
    // off here too.
    for (const EntryFlag flag : {EntryFlag::IndexerProgress, EntryFlag::IndexerFailed})
        header.flagByte.Set(flag, stored.flagByte.Has(flag));
}

/// One save. It works on copies, and changes the user's object only once the entry is stored.
class TEntrySave {
public:
    TEntrySave(TEntry& entry, SaveOptions options)
        : entry_(entry), session_(entry.Session()), options_(options), transaction_(session_), next_(entry)
    {
    }

    // The order matters. The image is copied from next_, so the header and the people must be
    // settled before it. The series puts its slot and bounds into the image and the word list its
    // number, and the alarms are made from a next_ that has taken these over. WriteEntry comes
    // last because it stores what all the others left in the image.
    [[nodiscard]] bool Write()
    {
        return Begin() && SettlePeople() && MakeImage() && UpdateKeys() && UpdateSeries() && UpdateSets() &&
               UpdateWordLists() && UpdateAlarms() && transaction_.WriteEntry(image_);
    }

    /// False when the flush fails.
    [[nodiscard]] bool Commit()
    {
        transaction_.Commit();
        // The views are handed the user's object, so it must have the stored header and record
        // number before they are told.
        AdoptStoredForm();
        TellThisWorkstation();
        NotifyEntryUsers(next_, notification_);
        const bool flushed = transaction_.Flush();
        TellTheOthers();
        // The entry is stored although the save reports failure. With an old copy, the next save
        // of this object changes that record and does not create a second one.
        if (!flushed)
            entry_.SaveOriginal();
        return flushed;
    }

    /// The recipients whose outside mail did not go.
    const MemberSet& Unmailed() const { return unmailed_; }

private:
    const EntryBuffers* Stored() const { return transaction_.Stored(); }

    bool Begin()
    {
        // Only an entry with an old copy has a record to open. For the others Stored() is null,
        // and CreateRecord makes the record below.
        if (entry_.oldBuffers && !transaction_.Open(entry_.recordId, entry_.oldBuffers->header))
            return ReportFailedStep(kAtReadStoredEntry);

        EntryHeader& header = next_.Header();
        header.hasRepeatKey = NeedsRepeatKey(next_.buffers);
        // The slot is cleared even if the entry had a series before. StoreRepeatKeyForEntry finds
        // that one through the transaction and fills the slot in again.
        header.repeatSlot = kNoRepeatSlot;
        if (header.hasRepeatKey == 0)
            next_.buffers.recurrence = {};
        // Without a stored entry the fields come from a default header.
        TakeIndexerFields(header, Stored() ? Stored()->header : EntryHeader{});

        if (entry_.isPartial)
            ErrorCode = Error::InternalCorruption;
        if (entry_.isPartial || !CheckEntryFits(next_.buffers))
            return ReportFailure(kInternalError, kAtCheckEntry, Module::EntrySave);
        if (!Stored())
            return CreateRecord();

        // Only a change to an existing record gets here, as a new one has returned through
        // CreateRecord.
        header.modified = GetPackedNow();
        next_.oldBuffers = transaction_.AsLastSaved().buffers;
        return true;
    }

    bool CreateRecord()
    {
        if (!transaction_.Create())
            return false;
        next_.recordId = transaction_.Record();
        // With all flags raised, no later step takes a part of a new record for unchanged and
        // skips it.
        next_.changeFlags = kEverythingChanged;
        // An entry that already names an origin record keeps it. The others name themselves, by
        // their number cut to a ShortId.
        if (next_.Header().originRecord == 0)
            next_.Header().originRecord = static_cast<ShortId>(next_.recordId);
        return true;
    }

    bool SettlePeople()
    {
        auto notification = PrepareNotification(next_, options_.mailOutside);
        if (!notification)
            return ReportFailure(kInternalError, kAtPrepareNotification, Module::EntrySave);
        notification_ = std::move(*notification);
        // This has to happen before MakeImage, or the completed rights would be missing from what
        // is stored.
        NormalizeRights(session_, next_.buffers);
        return true;
    }

    bool MakeImage()
    {
        // The image is taken before next_ is converted. Without sharing it therefore keeps the
        // character set in which the object has its strings.
        image_ = session_.systemFile.shareWithDos ? InOem(next_.buffers, Stored()) : next_.buffers;
        ConvertToAnsi(next_.buffers);
        return true;
    }

    bool UpdateKeys()
    {
        TKeyChanges& keys = transaction_.Keys();
        return keys.Update(Stored(), image_, next_.changeFlags) && keys.UpdateSentKey(Stored(), image_);
    }

    bool UpdateSeries()
    {
        return image_.header.hasRepeatKey == 0 ||
               StoreRepeatKeyForEntry(transaction_, image_, next_.changeFlags);
    }

    bool UpdateSets() { return transaction_.UpdateSets(&image_, options_.mode); }

    bool UpdateWordLists()
    {
        // The words stay valid while nothing typed has changed and the entry remains in its split
        // region. A new record has all flags raised, so the test ends before Stored() is followed.
        if (!next_.changeFlags.HasAny(kTypedChanges) && GetSplitRegion(*Stored()) == GetSplitRegion(image_))
            return true;
        EntryHeader& header = image_.header;
        if (!transaction_.RetireWords(header))
            return false;

        // An old list with no new one marks a deleted entry, so then even an empty list is named.
        const Bytes words = BuildWordList(image_);
        // For example, an empty entry with oldWordList 0 gets no list, but with oldWordList 57 it
        // gets an empty one, whose number goes into newWordList.
        if (words.empty() && header.oldWordList == 0)
            return true;
        const auto list = transaction_.AddWordList(RecordTypeCode::NewWordList, words);
        header.newWordList = list.value_or(0);
        return list.has_value();
    }

    bool UpdateAlarms()
    {
        // The alarm is made from the date, assignees, text, rights and recurrence too, so with an
        // alarm any of these counts. Without one, a changed text means nothing here, and only a
        // change of the alarm itself goes on to cancel what was posted.
        const bool changed = image_.header.HasAlarm() ? next_.changeFlags.HasAny(kAlarmChanges)
                                                      : next_.changeFlags.Has(ChangedAlarm);
        if (!changed)
            return true;
        // PostAlarms is given next_, which until now lacks the slot and the bounds that
        // UpdateSeries put into the image.
        TakeFromImage(next_);
        return IsAlarmAhead(image_) ? transaction_.PostAlarms(next_) : transaction_.CancelStoredAlarms();
    }

    /// All but the strings, which stay in the character set that the object has them in.
    void TakeFromImage(TEntry& entry) const
    {
        const bool isAnsi = entry.Header().IsAnsi();
        entry.Header() = image_.header;
        // The flag copied from the image describes the image's strings. With an OEM image and an
        // ANSI object, the object's flag stays on and storedAsAnsi becomes false.
        entry.Header().flagByte.Set(EntryFlag::AnsiText, isAnsi);
        entry.storedAsAnsi = image_.header.IsAnsi();
        entry.buffers.whoCat = image_.whoCat;
        entry.buffers.recurrence = image_.recurrence;
    }

    void AdoptStoredForm()
    {
        // Repeated for next_ because UpdateAlarms returns early when no alarm is concerned.
        TakeFromImage(next_);
        TakeFromImage(entry_);
        entry_.recordId = next_.recordId;
        entry_.changeFlags = next_.changeFlags;
    }

    void TellThisWorkstation()
    {
        const TKeepError keep;
        session_.services.views->NotifyViewsEntryChanged(entry_);
        // The result is dropped, since the entry is already stored and a failed reading does not
        // undo that.
        if (options_.reread || image_.header.flagByte.Has(EntryFlag::Urgent))
            static_cast<void>(entry_.Read(next_.recordId, ReadMode::Full, LockType::Read));
    }

    void TellTheOthers()
    {
        const TKeepError keep;
        const Services& services = session_.services;
        if (services.network)
            services.network->SendQVNetMessage({.kind = NoticeKind::EntryChanged,
                                                .record = static_cast<ShortId>(next_.recordId),
                                                .database = session_.header.databaseId,
                                                .system = session_.systemFile.SystemId()});
        // The mailer gives one answer for the whole batch, so after a failure everyone who was to
        // be mailed counts as unmailed.
        if (services.mail && !notification_.externalAddresses.empty() &&
            !services.mail->SendExternalMail(next_.Type(), notification_.externalAddresses,
                                             next_.Kind().ClipboardText(next_)))
            unmailed_ = notification_.mailed;
    }

    TEntry& entry_;
    TDatabaseSession& session_;
    SaveOptions options_;
    TEntryTransaction transaction_;

    TEntry next_;         ///< what alarms, notices and mail are made from: in ANSI, once there is an image
    EntryBuffers image_;  ///< what is stored
    Notification notification_;
    MemberSet unmailed_;
};

/// Puts the recipients whose outside mail did not go back among the entry's, in a save of its own, so that
/// they find it in their Messages and hear of it as any recipient does.
void KeepUnmailedRecipients(TEntry& entry, const MemberSet& unmailed)
{
    const TKeepError keep;
    TEntry stored(entry.Session());
    if (!stored.ReadUnlessLocked(entry.recordId))
        return static_cast<void>(ShowMessageRes(StringId::MailNotSentNotKept, Severity::Warning));
    stored.SaveOriginal();
    stored.buffers.whoCat.recipients.members |= unmailed;
    stored.ComputeChanges();
    // Without outside mail this nested save has no unmailed recipients of its own, and so does not
    // lead back here.
    if (!SaveEntry(stored, {.mailOutside = false}))
        return;

    // The user's object stays the stored entry, for the next save.
    const bool isAnsi = entry.Header().IsAnsi();
    entry.Header() = stored.Header();
    entry.Header().flagByte.Set(EntryFlag::AnsiText, isAnsi);
    entry.buffers.whoCat = stored.buffers.whoCat;
    // The old copy follows as well, or the next save would take the returned recipients for a
    // change by the user.
    if (entry.oldBuffers) {
        entry.oldBuffers->header = entry.Header();
        entry.oldBuffers->whoCat = entry.buffers.whoCat;
    }
    ShowMessageRes(StringId::MailNotSentKept, Severity::Notice, kProgramCaption);
}

bool CheckLocksForSave(const TEntry& entry)
{
    TDatabase& engine = entry.Session().engine;
    if (CheckFileLocksAvailable(engine, Asking::OfferRetry))
        return true;
    // No transaction exists yet that could release the record, so the modify lock is given back
    // here.
    if (entry.oldBuffers)
        UnlockRecordIfHeld(engine, Mapper::Entry, entry.recordId);
    // A new entry or a typed change holds text that would be lost. A moved date, for instance, is
    // not worth a file.
    if (!entry.oldBuffers || entry.changeFlags.HasAny(kTypedChanges))
        FailedSaveRescue(entry);
    return false;
}

std::optional<RecordId> Save(TEntry& entry, SaveOptions options, const std::function<bool()>& otherChange)
{
    const TErrorScope scope;
    entry.lockHeld = false;
    if (!CheckLocksForSave(entry))
        return std::nullopt;
    MemberSet unmailed;
    // The block ends the save and its transaction before anything else happens, because
    // KeepUnmailedRecipients runs another save on the same session. The unmailed members are
    // copied out first.
    bool saved = false;
    {
        TEntrySave save(entry, options);
        // The other change runs between the write and the commit: not at all if the write fails,
        // and its own false keeps the entry from being committed.
        saved = save.Write() && otherChange() && save.Commit();
        unmailed = save.Unmailed();
    }
    if (saved) {
        if (!unmailed.IsEmpty())
            KeepUnmailedRecipients(entry, unmailed);
        return entry.recordId;
    }

    FailedSaveRescue(entry);
    // Resetting the table may fail in its turn, and ErrorCode must go on telling why the save
    // failed.
    const TKeepError cause;
    static_cast<void>(entry.Session().repeatTable.ResetRepeatTable());
    return std::nullopt;
}

}  // namespace

std::optional<RecordId> SaveEntry(TEntry& entry, SaveOptions options)
{
    return Save(entry, options, [] { return true; });
}

std::optional<RecordId> SaveNewEntryAnd(TEntry& entry, const std::function<bool()>& otherChange)
{
    // Only the write of a new record can be taken back.
    entry.FreeOriginal();
    return Save(entry, {}, otherChange);
}

}  // namespace qv
