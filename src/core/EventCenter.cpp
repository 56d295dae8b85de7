/*
 * Keeps one type-erased entry per event in a process-wide table and does the non-template checks
 * behind adding, removing and broadcasting. The first listener fixes the event's callback type; a
 * later addition or removal of another type throws. Once a removal or a prune leaves the callback
 * empty the entry is erased, so the next listener may bring a different type.
 */
#include "src/core/EventCenter.h"

#include <spdlog/fmt/fmt.h>

namespace reef {

const char* EventTypeName(EventTypeEnum type) {
    switch (type) {
        case EventTypeEnum::AddScore:
            return "AddScore";
        case EventTypeEnum::ADthreeget:
            return "ADthreeget";
        case EventTypeEnum::ADdoubleget:
            return "ADdoubleget";
        case EventTypeEnum::ADFail:
            return "ADFail";
        case EventTypeEnum::ShowTips:
            return "ShowTips";
        case EventTypeEnum::Text_BulletNumByString:
            return "Text_BulletNumByString";
        case EventTypeEnum::InitializeAD:
            return "InitializeAD";
        case EventTypeEnum::WonStageLeft:
            return "WonStageLeft";
        case EventTypeEnum::SoundPlayed:
            return "SoundPlayed";
    }
    return "?";
}

EventCenter::EventTable& EventCenter::Table() {
    // The bus lives for the whole process.
    static EventTable m_EventTable;
    return m_EventTable;
}

EventCenter::Entry& EventCenter::OnListenerAdding(EventTypeEnum eventType, std::type_index type,
                                                  const std::string& label) {
    EventTable& table = Table();
    auto it = table.find(eventType);
    // Checked before table[eventType] below can create an entry, so a rejected listener leaves the
    // table as it was.
    if (it != table.end() && it->second.callback && it->second.type != type) {
        throw EventCenterError(
            fmt::format("尝试为事件{}添加不同类型的委托，当前事件所对应的委托是{}，要添加的委托类型为{}",
                        EventTypeName(eventType), it->second.typeLabel, label));
    }
    Entry& entry = table[eventType];
    // A new entry has a null callback, which AddListener takes as the sign to store its own copy
    // instead of appending.
    if (!entry.callback) {
        entry.type = type;
        entry.typeLabel = label;
    }
    return entry;
}

EventCenter::Entry& EventCenter::OnListenerRemoving(EventTypeEnum eventType, std::type_index type,
                                                    const std::string& label) {
    EventTable& table = Table();
    auto it = table.find(eventType);
    if (it == table.end()) {
        throw EventCenterError(fmt::format("移除监听错误：没有事件码{}", EventTypeName(eventType)));
    }
    // The entry's own empty function knows the stored type, so this can run before the types are
    // compared.
    if (!it->second.callback || it->second.empty(it->second.callback.get())) {
        throw EventCenterError(fmt::format("移除监听错误：事件{}没有对应的委托", EventTypeName(eventType)));
    }
    if (it->second.type != type) {
        throw EventCenterError(fmt::format(
            "移除监听错误：尝试为事件{}移除不同类型的委托，当前委托类型为{}，要移除的委托类型为{}",
            EventTypeName(eventType), it->second.typeLabel, label));
    }
    return it->second;
}

void EventCenter::OnListenerRemoved(EventTypeEnum eventType) {
    EventTable& table = Table();
    auto it = table.find(eventType);
    if (it != table.end() && (!it->second.callback || it->second.empty(it->second.callback.get()))) {
        table.erase(it);
    }
}

void EventCenter::DropDeadListeners(EventTypeEnum eventType) {
    EventTable& table = Table();
    auto it = table.find(eventType);
    if (it == table.end() || !it->second.callback) {
        return;
    }
    // Pruning may empty the callback, and the next call then erases the entry, so `it` must not be
    // used after it.
    it->second.prune(it->second.callback.get());
    OnListenerRemoved(eventType);
}

bool EventCenter::HasListeners(EventTypeEnum eventType) {
    DropDeadListeners(eventType);
    // An entry left after the prune has a live listener, so its presence is the answer.
    return Table().count(eventType) != 0;
}

void EventCenter::Reset() {
    // A broadcast in progress holds its callback by shared_ptr and finishes; its closing prune
    // then finds no entry and returns.
    Table().clear();
}

std::string EventCenter::BroadcastTypeError(EventTypeEnum eventType) {
    return fmt::format("广播事件错误：事件{}对应委托具有不同的类型", EventTypeName(eventType));
}

}  // namespace reef
