#pragma once
#include "platform/db/DataSet.h"

#include <utility>

namespace ecr::ui {

// Ends a control's subscription to its data source, if it has one.
inline void EndSubscription(TDataSource* source, int& subscription) {
    if (source && subscription)
        source->Unsubscribe(subscription);
    subscription = 0;
}

// Moves a control's listener from its data source to `next` (none when null).
inline void MoveSubscription(TDataSource*& source, int& subscription, TDataSource* next,
                             TDataSource::Listener listener) {
    EndSubscription(source, subscription);
    source = next;
    if (source)
        subscription = source->Subscribe(std::move(listener));
}

} // namespace ecr::ui
