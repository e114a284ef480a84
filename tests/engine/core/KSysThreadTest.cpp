/*
 * Tests a thread object that runs a function with two arguments, a lock its owner may take
 * repeatedly, and a list whose members are registered objects. The thread functions capture
 * nothing, so they get the addresses of locals cast to KSysThreadArg. Those locals stay valid
 * because the thread is waited for or destroyed before they go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/KList.h"
#include "engine/core/KSysLock.h"
#include "engine/core/KSysThread.h"

namespace {

TEST(KSysThread, RunsTheFunctionWithBothArgumentsAndWaits) {
  struct Result {
    std::atomic<long> sum{0};
  } result;
  {
    KSysThread thread(
        [](KSysThreadArg first, KSysThreadArg second) {
          // The delay makes it likely that wait begins while the function still runs, so a wait
          // that returned early would miss the 42, which is 21 * 2.
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          reinterpret_cast<Result*>(first)->sum = second * 2;
        },
        reinterpret_cast<KSysThreadArg>(&result), 21);
    thread.setPriority(1);
    thread.setPriority(-1);
    thread.setPriority(5);  // changes nothing
    thread.wait();
    EXPECT_TRUE(thread.isDone());
    EXPECT_EQ(result.sum, 42);
  }
}

TEST(KSysThread, DestroyingAFinishedThreadDoesNotBlock) {
  std::atomic<bool> ran{false};
  auto thread = std::make_unique<KSysThread>(
      [](KSysThreadArg flag, KSysThreadArg) {
        reinterpret_cast<std::atomic<bool>*>(flag)->store(true);
      },
      reinterpret_cast<KSysThreadArg>(&ran), 0);
  while (!thread->isDone()) std::this_thread::yield();
  // The clock starts only once the function is done, so it measures the destruction alone.
  const auto start = std::chrono::steady_clock::now();
  thread.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(ran);
}

TEST(KSysThread, DestructionWaitsForARunningFunction) {
  std::atomic<int> stage{0};
  {
    KSysThread thread(
        [](KSysThreadArg p, KSysThreadArg) {
          auto* s = reinterpret_cast<std::atomic<int>*>(p);
          // If the destructor did not wait, the block would end long before these 50 ms and stage
          // would still be 0.
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          *s = 1;
        },
        reinterpret_cast<KSysThreadArg>(&stage), 0);
  }
  EXPECT_EQ(stage, 1);
}

TEST(KSysLock, IsReentrantAndExcludesOtherThreads) {
  KSysLock lock;
  lock.acquire();
  lock.acquire();  // the owner may enter again
  std::atomic<bool> entered{false};
  std::thread other([&] {
    lock.acquire();
    entered = true;
    lock.release();
  });
  // Gives the other thread time to reach acquire. A slow machine cannot make a correct lock fail
  // here, as the flag stays false while this thread holds the lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(entered);
  lock.release();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(entered);  // still held once
  lock.release();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(KSysLock, CountsStayExactUnderContention) {
  KSysLock lock;
  // A plain long, so only the lock keeps increments from getting lost: 4 threads of 10000 make
  // 40000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        lock.acquire();
        ++counter;
        lock.release();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

// Joins the list on construction and leaves it on destruction, so the list follows the scopes in
// the test below.
struct Listed : KObjectListable {
  explicit Listed(int v) : value(v) { KList<Listed>::instance().append(this); }
  ~Listed() { KList<Listed>::instance().remove(this); }
  int value;
};

TEST(KList, MembersJoinInOrderAndLeaveInPlace) {
  auto& list = KList<Listed>::instance();
  auto values = [&] {
    std::vector<int> v;
    list.forEach([&](Listed* m) { v.push_back(m->value); });
    return v;
  };
  {
    Listed a(1), b(2);
    // Held on the heap so that it can leave while a and b are still alive.
    auto c = std::make_unique<Listed>(3);
    EXPECT_EQ(list.getCount(), 3);
    EXPECT_EQ(values(), (std::vector<int>{1, 2, 3}));
    {
      Listed d(4);
      EXPECT_EQ(list.getLast()->value, 4);
    }
    c.reset();
    EXPECT_EQ(values(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.getFirst()->value, 1);
  }
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.getFirst(), nullptr);
}

}  // namespace
