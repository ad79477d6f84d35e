#include "core/framework/Machine.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/SharedObjectFile.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/base/ProcessCaches.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace ecr {

namespace {

constexpr const char* kMachineIndex = "MachineId";

// The cache: the stored forms of the machines fetched or stored, their "Default"
// programs already given the machine's ProgramID, so that each hand-out is one
// read of it. Each entry keeps the machine file's change stamp of when it was
// last known to be the record's: it answers while the file's stamp is the same
// (no record written or deleted since, by this program or another). When the
// engine cannot tell, only the machine last fetched or stored answers, as a
// one-entry cache does.
struct MachineCache {
    struct Entry {
        std::string image;
        std::string stamp; // empty: not known
    };
    std::map<std::string, Entry> entries;
    std::string last;   // the id fetched or stored last
    bool valid = false; // `last` has an entry
    static constexpr size_t kMaxEntries = 1024;

    void Clear() {
        entries.clear();
        last.clear();
        valid = false;
    }
    bool Holds(const std::string& id, const std::string& image) const {
        auto it = entries.find(id);
        return it != entries.end() && it->second.image == image;
    }
    // The stored form of `id` while it is known to be the record's.
    const std::string* Find(const std::string& id, const std::string& stamp) const {
        auto it = entries.find(id);
        if (it == entries.end())
            return nullptr;
        if (!stamp.empty())
            return it->second.stamp == stamp ? &it->second.image : nullptr;
        return valid && id == last ? &it->second.image : nullptr;
    }
};

struct MachineUnit {
    std::unique_ptr<tMachineFile> file;
    bool counted = false; // the open file is counted in the open object-file count
    MachineCache cache;
    bool busy = false;
    // Machines whose stored model could not be read, with the reason; their
    // records are kept as they are until a model is chosen.
    std::map<std::string, std::string> unreadable;
    std::set<std::string> warned;
    std::set<std::string> unreadableRecords; // keys of records reported as unreadable
    std::string lastReadError; // why the last GetMachine answered null for a record that is there
    // The bytes each machine's record holds as Update last wrote or found them, or
    // GetMachine read them, forgotten at any other write through the file.
    std::map<std::string, std::string> recordHolds;
};

MachineUnit& unit() {
    static MachineUnit u;
    static const bool registered = (RegisterProcessCache(&u, [] { ClearMachineCache(); }), true);
    (void)registered;
    return u;
}

// A machine read back from its stored form, as every hand-out of a machine is.
std::unique_ptr<tMachine> MachineFromImage(const std::string& image) {
    TObjectStream s(std::make_unique<TMemoryStream>(image));
    std::unique_ptr<TObject> obj = s.ReadObject();
    return std::unique_ptr<tMachine>(static_cast<tMachine*>(obj.release())); // the record names tMachine
}

// Programs left at "Default" belong to the machine's program set.
void ApplyMachineProgramId(tMachine& m) {
    tEcr* ecr = m.FEcr();
    if (!ecr)
        return;
    for (int i = 1; i <= ecr->PrgCount(); ++i) {
        tEcrPrg* prg = ecr->Prg(i);
        if (prg && prg->ProgramID() == "Default")
            prg->SetProgramID(m.ProgramID);
    }
}

// The stored form of `m`.
std::string ImageOf(const tMachine& m) {
    TObjectStream s;
    s.WriteObject(&m);
    return s.Stream().Bytes();
}

// The stored form of `m` as the cache keeps it: written with its "Default"
// programs taking the machine's ProgramID, `m` itself left as it was (the same
// bytes as a copy of `m` given the ProgramID and written again). `image`, when
// given, is `m`'s stored form, which serves as it is when that changes no
// program's id (none is left at "Default", or the machine's ProgramID is "Default" too).
std::string CacheImage(tMachine& m, const std::string* image = nullptr) {
    std::vector<std::pair<tEcrPrg*, std::string>> saved;
    if (tEcr* ecr = m.FEcr())
        for (int i = 1; i <= ecr->PrgCount(); ++i) {
            tEcrPrg* prg = ecr->Prg(i);
            if (prg && prg->ProgramID() == "Default")
                saved.emplace_back(prg, prg->StoredProgramID());
        }
    struct Restore {
        std::vector<std::pair<tEcrPrg*, std::string>>& saved;
        ~Restore() {
            for (auto& [prg, id] : saved)
                prg->SetProgramID(id);
        }
    } restore{saved};
    ApplyMachineProgramId(m);
    const bool changed = std::any_of(saved.begin(), saved.end(),
                                     [](const auto& p) { return p.first->ProgramID() != "Default"; });
    return changed || !image ? ImageOf(m) : *image;
}

void SetCache(const std::string& id, std::string image, std::string stamp) {
    MachineCache& c = unit().cache;
    if (c.entries.size() >= MachineCache::kMaxEntries && !c.entries.count(id))
        c.Clear();
    c.entries[id] = {std::move(image), std::move(stamp)};
    c.valid = true;
    c.last = id;
}

// This program's own write changed the file from `before` to `after`: the
// entries still known to be their records' before it are so after it.
void Restamp(const std::string& before, const std::string& after) {
    for (auto& [id, e] : unit().cache.entries)
        e.stamp = !before.empty() && e.stamp == before ? after : std::string();
}

bool IsPlainModel(const tEcr* ecr) {
    return ecr == nullptr || ecr->ClassName() == ClassOf<tEcr>()->Name();
}

// Refuses to rewrite the record of `storedId` with `m` while the stored model is
// unreadable and `m` still carries only the stand-in model.
void CheckModelWritable(const std::string& storedId, const tMachine& m) {
    auto it = unit().unreadable.find(storedId);
    if (it == unit().unreadable.end() || !IsPlainModel(m.FEcr()))
        return;
    throw EMachineModelUnreadable("The register model of machine " + storedId + " could not be read (" +
                                  it->second + "); choose its model before storing the machine");
}

void ForgetUnreadable(const std::string& id) {
    unit().unreadable.erase(id);
    unit().warned.erase(id);
}

// The machine file's path, for messages.
std::string MachineFilePath(const tMachineFile& file) {
    try {
        return ResolveTableFile(GetAliasDirectory(GetDataAlias()), file.FileName()).string();
    } catch (const std::exception&) {
        return file.FileName();
    }
}

// A record whose machine cannot be read: reported once with the file and the
// record's key; the callers pass over it.
void ReportUnreadableRecord(const tMachineFile& file, const std::string& key, const std::string& error) {
    const std::string text =
        "The machine record \"" + key + "\" in " + MachineFilePath(file) + " cannot be read (" + error + ")";
    unit().lastReadError = text;
    if (!unit().unreadableRecords.insert(key).second)
        return;
    ShowMessage(text + "; it is skipped.");
}

// The keys of every record of the file, read from its key column (also those
// whose machine cannot be read).
std::vector<std::string> StoredMachineKeys(const tMachineFile& file) {
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName(file.FileName());
    t.Open();
    std::vector<std::string> keys;
    for (t.First(); !t.Eof(); t.Next())
        keys.push_back(t.FieldByName(kMachineIndex).AsString());
    return keys;
}

// Positions the file on the record with this id to read it (ReadCurrent); true when found.
bool FindMachineId(tMachineFile& file, const std::string& id) {
    if (file.IsEmpty())
        return false;
    file.SetIndexName(kMachineIndex);
    tMachine probe;
    probe.MachineId = id;
    return file.FindKeysOf(probe);
}

// Positions the file on the record of `m`'s id without reading it; the file is
// left without a current object.
bool SeekMachine(tMachineFile& file, const tMachine& m) {
    if (file.IsEmpty())
        return false;
    file.SetIndexName(kMachineIndex);
    return file.SeekKeysOf(m);
}

} // namespace

// ---------------------------------------------------------------------------
// tMachine

tMachine::tMachine() = default;
tMachine::~tMachine() = default;

void tMachine::SetEcr(std::unique_ptr<tEcr> ecr) {
    ecr_ = std::move(ecr);
    if (ecr_)
        ecr_->SetOwner(this);
}

std::unique_ptr<tEcr> tMachine::TakeEcr() {
    if (ecr_)
        ecr_->SetOwner(nullptr);
    return std::move(ecr_);
}

bool tMachine::ModelUnreadable() const {
    return unit().unreadable.count(MachineId) != 0 && IsPlainModel(ecr_.get());
}

std::string tMachine::ModelReadError() const {
    auto it = unit().unreadable.find(MachineId);
    return it == unit().unreadable.end() ? std::string() : it->second;
}

bool tMachine::DoMaint(int mode, const std::vector<std::string>& idsInUse) {
    if (!ecr_ || ModelUnreadable()) {
        std::unique_ptr<tEcr> chosen = tEcr::CreateSelect(this);
        if (!chosen)
            throw EUserAbort("User Abort");
        SetEcr(std::move(chosen));
    }
    TMachineMaintContext context;
    context.Machine = this;
    context.Mode = mode;
    context.IdsInUse = idsInUse;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmMachineMaint", &context);
    return form->ShowModal() == mrOk;
}

void tMachine::Update() {
    TMachineBusyLock lock;
    tMachineFile& file = OpenMachineFile();
    // The machine is written as it is (no copy of it is made), and not at all when
    // its record holds these bytes already: as this update last left them (nothing
    // written through the file since), as GetMachine read them, or as found there.
    const std::string image = ImageOf(*this);
    std::string cacheImage = CacheImage(*this, &image);
    const auto known = unit().recordHolds.find(MachineId);
    if (known == unit().recordHolds.end() || known->second != image) {
        const std::string before = file.ChangeStamp();
        // Found by its key alone: the record is rewritten whole, so it is not read.
        if (!SeekMachine(file, *this) ||
            file.StoredKeyText(kMachineIndex) != file.FieldByName(kMachineIndex).AsString())
            throw EMachineNotFound("Machine " + MachineId + " does not exist");
        CheckModelWritable(MachineId, *this);
        const bool written = file.UpdateFrom(*this, &image);
        unit().recordHolds[MachineId] = image;
        const std::string after = written ? file.ChangeStamp() : before;
        if (written)
            Restamp(before, after);
        SetCache(MachineId, std::move(cacheImage), after);
    } else if (MachineCache& c = unit().cache; c.Holds(MachineId, cacheImage)) {
        // Nothing written, and the cache holds this machine already, known as long as it was.
        c.last = MachineId;
        c.valid = true;
    } else {
        // Not known to be the record's now (another program may have written it since
        // this program last did): the machine is read again before the entry answers.
        SetCache(MachineId, std::move(cacheImage), std::string());
    }
    ForgetUnreadable(MachineId);
}

// ---------------------------------------------------------------------------
// Stream procedures

void WriteMachine(const tMachine& m, TObjectWriter& w) {
    w.WriteString(m.MachineId);
    w.WriteString(m.CommPort);
    w.WriteInteger(m.BaudRate);
    w.WriteString(m.ROMVersion);
    w.WriteInteger(m.StoreNumber);
    w.WriteInteger(m.MachineNumber);
    w.WriteString(m.DialStr);
    w.WriteString(m.ProgramID);
    w.WriteString(m.Contact1);
    w.WriteString(m.Contact2);
    w.WriteInteger(m.SwitchNumber);
    w.WriteString(m.Address);
    w.WriteString(m.State);
    w.WriteString(m.City);
    w.WriteInteger(m.Currency);
    w.WriteInteger(m.Zip);
    w.WriteString(m.Phone);
    w.WriteString(m.Fax);
    w.WriteString(m.SwitchType);
    TObjectStream::WriteNestedObject(w, m.FEcr());
}

void ReadMachine(tMachine& m, TObjectReader& r) {
    m.MachineId = r.ReadString();
    m.CommPort = r.ReadString();
    m.BaudRate = r.ReadInteger();
    m.ROMVersion = r.ReadString();
    m.StoreNumber = r.ReadInteger();
    m.MachineNumber = r.ReadInteger();
    m.DialStr = r.ReadString();
    m.ProgramID = r.ReadString();
    m.Contact1 = r.ReadString();
    m.Contact2 = r.ReadString();
    m.SwitchNumber = r.ReadInteger();
    m.Address = r.ReadString();
    m.State = r.ReadString();
    m.City = r.ReadString();
    const int32_t currency = r.ReadInteger();
    if (currency < 0 || currency > 255)
        throw ERangeError("Range check error");
    m.Currency = static_cast<uint8_t>(currency);
    m.Zip = r.ReadInteger();
    m.Phone = r.ReadString();
    m.Fax = r.ReadString();
    m.SwitchType = r.ReadString();

    std::unique_ptr<tEcr> ecr;
    try {
        std::unique_ptr<TObject> obj = TObjectStream::ReadNestedObject(r);
        if (obj && !dynamic_cast<tEcr*>(obj.get()))
            throw EReadError("Invalid stream format");
        ecr.reset(static_cast<tEcr*>(obj.release()));
    } catch (const std::exception& e) {
        // The record keeps its model; the machine gets a stand-in until one is chosen.
        unit().unreadable[m.MachineId] = e.what();
        ecr.reset();
    }
    if (!ecr) // unreadable, or stored as nil
        ecr = std::make_unique<tEcr>();
    if (ecr->Prgs() == nullptr) {
        // The stored class defines no programs: its ROM variant replaces it.
        const std::string variant = ecr->ClassName() + ecr->GetRomCode();
        std::unique_ptr<TObject> replacement = GetStreamableClass(variant)->CreateInstance();
        if (!dynamic_cast<tEcr*>(replacement.get()))
            throw EReadError("Invalid stream format");
        ecr.reset(static_cast<tEcr*>(replacement.release()));
    }
    m.SetEcr(std::move(ecr));
}

// ---------------------------------------------------------------------------
// tMachineFile

tMachineFile::tMachineFile(TObjectDatabase& database)
    : TKeyedObjectFile(database, "Machine", {kMachineIndex, 32}) {}

tMachineFile::~tMachineFile() = default;

void tMachineFile::DoAfterInsert() {
    unit().recordHolds.clear();
    TKeyedObjectFile::DoAfterInsert();
}

void tMachineFile::DoAfterUpdate() {
    unit().recordHolds.clear();
    TKeyedObjectFile::DoAfterUpdate();
}

void tMachineFile::DoAfterDelete() {
    unit().recordHolds.clear();
    TKeyedObjectFile::DoAfterDelete();
}

// ---------------------------------------------------------------------------
// The unit

void InitMachineUnit() {
    OpenMachineFile();
}

tMachineFile& OpenMachineFile() {
    return OpenSharedObjectFile(unit().file, unit().counted);
}

tMachineFile* MachineFile() {
    MachineUnit& u = unit();
    return u.file && u.file->IsOpen() ? u.file.get() : nullptr;
}

void DoneMachineUnit() {
    MachineUnit& u = unit();
    CloseSharedObjectFile(u.file, u.counted);
    u.cache.Clear();
    u.unreadable.clear();
    u.warned.clear();
    u.unreadableRecords.clear();
    u.lastReadError.clear();
    u.recordHolds.clear();
    u.busy = false;
}

std::unique_ptr<tMachine> GetMachine(const std::string& machineId) {
    MachineUnit& u = unit();
    u.lastReadError.clear();
    std::unique_ptr<tMachine> copy;
    std::string image;
    {
        TMachineBusyLock lock;
        tMachineFile& file = OpenMachineFile();
        // Taken before the record is read: a change made meanwhile makes a later stamp differ.
        const std::string stamp = file.ChangeStamp();
        if (const std::string* cached = u.cache.Find(machineId, stamp)) {
            image = *cached;
            u.cache.last = machineId;
            u.cache.valid = true;
        } else {
            u.cache.entries.erase(machineId);
            u.cache.valid = false;
            try {
                std::string record;
                if (FindMachineId(file, machineId))
                    copy.reset(static_cast<tMachine*>(file.ReadCurrent(record).release()));
                if (copy && copy->MachineId == machineId) {
                    // The machine read is the copy handed out; the cache keeps its stored
                    // form, which is the record's own bytes unless a program takes the
                    // machine's ProgramID. The record is known to hold these bytes.
                    SetCache(machineId, CacheImage(*copy, &record), stamp);
                    ApplyMachineProgramId(*copy);
                    u.recordHolds[machineId] = std::move(record);
                } else {
                    copy.reset();
                }
            } catch (const EDBEngineError&) {
                throw;
            } catch (const Exception& e) {
                copy.reset();
                ReportUnreadableRecord(file, machineId, e.what()); // as if it were not there
            }
            if (!copy) {
                u.cache.Clear(); // a machine that is not there empties the cache
                return nullptr;
            }
        }
    }
    if (!copy)
        copy = MachineFromImage(image);
    if (copy->ModelUnreadable() && u.warned.insert(machineId).second)
        MessageDlg(
            "The register model of machine " + machineId + " could not be read (" + copy->ModelReadError() +
                "). Choose its model in Machine Maintenance; until then the machine is not stored again.",
            TMsgDlgType::mtWarning, mbOK);
    return copy;
}

std::string LastMachineReadError() {
    return unit().lastReadError;
}

std::vector<std::string> MachineIds() {
    TMachineBusyLock lock;
    tMachineFile& file = OpenMachineFile();
    std::vector<std::string> ids;
    if (file.IsEmpty())
        return ids;
    file.SetIndexName(kMachineIndex);
    std::vector<std::string> errors;
    bool first = true;
    for (;;) {
        try {
            if (!(first ? file.First() : file.Next()))
                break;
            ids.push_back(file.CurObject<tMachine>().MachineId);
        } catch (const EDBEngineError&) {
            throw;
        } catch (const Exception& e) {
            errors.push_back(e.what());
        }
        first = false;
    }
    if (!errors.empty()) {
        // The records that could not be read are those whose key is not among the machines read.
        const std::set<std::string> read(ids.begin(), ids.end());
        size_t n = 0;
        for (const std::string& key : StoredMachineKeys(file))
            if (!read.count(key))
                ReportUnreadableRecord(file, key, errors[std::min(n++, errors.size() - 1)]);
    }
    return ids;
}

std::unique_ptr<tMachine> SelectMachine(bool maintOnly) {
    TMachineSelectContext context;
    {
        TMachineBusyLock lock;
        context.File = &OpenMachineFile();
    }
    context.MaintOnly = maintOnly;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm("TfmMachSelct", &context);
    form->ShowModal();
    return std::move(context.Chosen);
}

void StoreEditedMachine(const std::string& storedId) {
    TMachineBusyLock lock;
    tMachineFile& file = OpenMachineFile();
    const auto& m = file.CurObject<tMachine>();
    CheckModelWritable(storedId, m);
    file.Update();
    tMachine& stored = file.CurObject<tMachine>();
    SetCache(stored.MachineId, CacheImage(stored), file.ChangeStamp());
    ForgetUnreadable(storedId);
}

void ClearMachineCache() {
    unit().cache.Clear();
    unit().recordHolds.clear();
}

void WaitMachineBusy() {
    static std::minstd_rand rng{std::random_device{}()};
    while (unit().busy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 10));
        // A wait, not a yield: the holder's release must be able to run.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    unit().busy = true;
}

void ReleaseMachineBusy() {
    unit().busy = false;
}

bool MachineBusy() {
    return unit().busy;
}

void RegisterMachineUnit() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEcrFramework();
    RegisterStreamable<tMachine>({&ReadMachine}, {&WriteMachine});
}
ECR_STARTUP(RegisterMachineUnit)

} // namespace ecr
