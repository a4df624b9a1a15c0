#pragma once
// A circular doubly linked list with a sentinel node, and a fixed pool of its nodes.
// Nodes move between lists without allocating when a list is given a pool.

#include <cstddef>
#include <memory>

namespace KUtility {

template <class T> class list {
public:
    struct node {
        node* next = nullptr;
        node* prev = nullptr;
        T data{};
    };

    // Removed nodes go back to `pool`; without one they are freed.
    explicit list(list* pool = nullptr) : mPool(pool) {
        mSentinel.next = &mSentinel;
        mSentinel.prev = &mSentinel;
    }
    list(const list&) = delete;
    list& operator=(const list&) = delete;
    virtual ~list() { clear(); }

    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    node* first() { return mSentinel.next; }
    node* last() { return mSentinel.prev; }
    node* end() { return &mSentinel; }
    const node* end() const { return &mSentinel; }
    list* pool() const { return mPool; }

    // Unlinks a node of this list and returns it; the caller owns it then.
    node* unlink(node* n) {
        n->prev->next = n->next;
        n->next->prev = n->prev;
        n->next = n->prev = nullptr;
        --mCount;
        return n;
    }

    void push_back(node* n) {
        n->prev = mSentinel.prev;
        n->next = &mSentinel;
        mSentinel.prev->next = n;
        mSentinel.prev = n;
        ++mCount;
    }

    // Appends `value` in a node taken from the end of the pool (or a new one without a pool).
    // Returns null when the pool is empty.
    node* push_back(const T& value) {
        node* n = nullptr;
        if (mPool) {
            if (mPool->empty())
                return nullptr;
            n = mPool->unlink(mPool->last());
        } else {
            n = new node;
        }
        n->data = value;
        push_back(n);
        return n;
    }

    // Inserts `value` before `position` (a node of this list, or end()) in a node taken as push_back
    // takes it. Returns null when the pool is empty.
    node* insert_before(node* position, const T& value) {
        node* n = nullptr;
        if (mPool) {
            if (mPool->empty())
                return nullptr;
            n = mPool->unlink(mPool->last());
        } else {
            n = new node;
        }
        n->data = value;
        n->next = position;
        n->prev = position->prev;
        position->prev->next = n;
        position->prev = n;
        ++mCount;
        return n;
    }

    // Removes a node of this list: back to the end of the pool, or freed.
    void erase(node* n) {
        unlink(n);
        release(n);
    }

    void clear() {
        while (!empty())
            erase(first());
    }

protected:
    void release(node* n) {
        if (mPool) {
            n->data = T{};
            mPool->push_back(n);
        } else {
            delete n;
        }
    }

private:
    node mSentinel;
    std::size_t mCount = 0;
    list* mPool = nullptr;
};

// A list whose nodes are one array of N nodes, all linked into it at construction.
template <class T> class CListNodeRepository : public list<T> {
public:
    using node = typename list<T>::node;

    explicit CListNodeRepository(std::size_t count) : mNodes(new node[count]), mCapacity(count) {
        for (std::size_t i = 0; i < count; ++i)
            this->push_back(&mNodes[i]);
    }
    ~CListNodeRepository() override {
        // The nodes belong to the array: unlink them instead of freeing them one by one.
        while (!this->empty())
            this->unlink(this->first());
    }
    std::size_t capacity() const { return mCapacity; }

private:
    std::unique_ptr<node[]> mNodes;
    std::size_t mCapacity;
};

} // namespace KUtility
