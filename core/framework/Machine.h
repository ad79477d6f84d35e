#pragma once
#include "core/framework/EcrForms.h"
#include "core/objects/KeyedObjectFile.h"
#include "core/objects/Streamable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class tEcr;
class TObjectReader;
class TObjectWriter;

// tMachine.Update of a machine that is not stored.
ECR_DECLARE_EXCEPTION(EMachineNotFound, Exception);

// One cash register the system polls: who it is, how it is reached, its
// contact data and its register model, which it owns.
class tMachine : public TObject {
public:
    tMachine();
    ~tMachine() override;
    // Copies go through the object stream (CloneObject / Clone).
    tMachine(const tMachine&) = delete;
    tMachine& operator=(const tMachine&) = delete;

    std::string MachineId; // key of the machine file (at most 31 characters stored)
    std::string DialStr;   // modem dial string
    std::string ProgramID; // program-set id: prefixes the programming tables' file names
    std::string Contact1;
    std::string Contact2;
    std::string Address;
    std::string State;
    std::string City;
    std::string Phone;
    std::string Fax;
    int32_t Zip = 0;
    std::string CommPort;   // "Direct to COM" + port number, or a modem device's name
    std::string SwitchType; // "None", "4 Port", "8 Port", "Distributed", "CAS-81"
    int32_t SwitchNumber = 0;
    int32_t BaudRate = 0;
    int32_t StoreNumber = 0;
    int32_t MachineNumber = 0; // the register's number on the line
    std::string ROMVersion;    // kept and stored; the dialogs show the model's RomName
    uint8_t Currency = 0;      // decimal places of amounts

    // The register model; null for a new machine.
    tEcr* FEcr() const { return ecr_.get(); }
    // Gives the machine a model (the machine owns it and becomes its owner); a
    // model chosen this way also ends ModelUnreadable.
    void SetEcr(std::unique_ptr<tEcr> ecr);
    std::unique_ptr<tEcr> TakeEcr();

    // The stored model could not be read: the machine carries a plain base model
    // in its place, and its record is not rewritten (Update refuses) until a
    // model is chosen with SetEcr, so the stored model is not lost.
    bool ModelUnreadable() const;
    // Why the stored model could not be read; empty when it could.
    std::string ModelReadError() const;

    // The "Machine Maintenance" dialog (mode 1 new, 0 edit; the ids already in
    // use): true when saved. A machine without a model first runs the model
    // selection (so does one whose model is unreadable); cancelling it raises
    // EUserAbort ("User Abort"). The dialog is "TfmMachineMaint", opened by name.
    bool DoMaint(int mode, const std::vector<std::string>& idsInUse);

    // Stores the machine again under its MachineId; the cache becomes a copy.
    // EMachineNotFound when no record has this id; EMachineModelUnreadable
    // while ModelUnreadable holds.
    void Update();

private:
    std::unique_ptr<tEcr> ecr_;
};

// Update of a machine whose stored model could not be read.
ECR_DECLARE_EXCEPTION(EMachineModelUnreadable, Exception);

// Stream procedures (class "tMachine", version 1): the 19 values in their
// stored order, then the model as a nested record.
void WriteMachine(const tMachine& m, TObjectWriter& w);
void ReadMachine(tMachine& m, TObjectReader& r);

// The object file "Machine": key "MachineId" (string, 32), index "MachineId"
// (primary, unique).
class tMachineFile : public TKeyedObjectFile<tMachine, &tMachine::MachineId> {
public:
    explicit tMachineFile(TObjectDatabase& database);
    ~tMachineFile() override;

protected:
    // Every write through the file forgets what tMachine::Update knew its records to hold.
    void DoAfterInsert() override;
    void DoAfterUpdate() override;
    void DoAfterDelete() override;
};

// The form the maintenance dialog is opened with ("TfmMachineMaint").
class TMachineMaintContext : public ui::FormContext {
public:
    tMachine* Machine = nullptr;
    int Mode = 0; // 1 new, 0 edit
    std::vector<std::string> IdsInUse;
};
// The "Machine List" dialog ("TfmMachSelct"): the machine file, whether the
// "Select" button is disabled, and the machine chosen (a copy), if any.
class TMachineSelectContext : public ui::FormContext {
public:
    tMachineFile* File = nullptr;
    bool MaintOnly = false;
    std::unique_ptr<tMachine> Chosen;
};

// Opens the machine file once (the start-up of the main form).
void InitMachineUnit();
// Opens the shared object database and the machine file once per run (later
// calls only answer it); a missing table (9988, 11010) is created. Adds one to
// the open object-file count.
tMachineFile& OpenMachineFile();
// The machine file when it is open, else null.
tMachineFile* MachineFile();
// Program end: closes and frees the file, lowers the count, asks to close the
// object database, empties the cache. Safe to call when nothing is open.
void DoneMachineUnit();

// A copy of the stored machine with this id (case-sensitive), owned by the
// caller, or null. Answers from the one-entry cache when it holds this id;
// programs whose ProgramID is "Default" take the machine's ProgramID.
std::unique_ptr<tMachine> GetMachine(const std::string& machineId);
// When the last GetMachine answered null for a record that is there but cannot be
// read: why, naming the record and the file; else empty.
std::string LastMachineReadError();
// The machine ids in the file's key order (the Machine List, "MachineList").
std::vector<std::string> MachineIds();
// The "Machine List" dialog: a copy of the chosen machine or null.
std::unique_ptr<tMachine> SelectMachine(bool maintOnly);
// The edit store of the Machine List: rewrites the positioned record (the one
// stored under `storedId`) from the file's current object; the cache becomes a
// copy of it. EMachineModelUnreadable as for Update.
void StoreEditedMachine(const std::string& storedId);
// Empties the one-entry cache (after a machine is deleted).
void ClearMachineCache();

// The busy flag of the machine file. A waiter sleeps 0..9 ms at random and lets
// the application process its messages until the flag is clear, then sets it.
void WaitMachineBusy();
void ReleaseMachineBusy();
bool MachineBusy();
// Holds the flag for a scope.
class TMachineBusyLock {
public:
    TMachineBusyLock() { WaitMachineBusy(); }
    ~TMachineBusyLock() { ReleaseMachineBusy(); }
    TMachineBusyLock(const TMachineBusyLock&) = delete;
    TMachineBusyLock& operator=(const TMachineBusyLock&) = delete;
};

// Registers tMachine. Idempotent.
void RegisterMachineUnit();

} // namespace ecr
