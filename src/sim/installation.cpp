// SPDX-License-Identifier: Apache-2.0
#include "sim/installation.h"

#include <cmath>
#include <numbers>

#include "sim/noise.h"

namespace vudero::sim {
namespace {

// Each quantity draws with its own stream tag, passed to Hash, Uniform and Between along with the
// seed and an index.
enum Stream : std::uint64_t {
  kSize = 1,
  kFlow,
  kTemp,
  kPressure,
  kSerial,
  kService,
  kFaultStart,
  kFaultLength,
  kFaultKind,
  kOutage,
  kOutageLength,
  kOutageStart,
  kFlowJitter,
  kTempJitter
};

// Paired by index with kDuMaxFlow; one index from stream kSize picks both, so index 2 gives size
// 50 with a maximum flow of 60.
constexpr int kDuSizes[] = {25, 32, 50, 80, 100};
constexpr float kDuMaxFlow[] = {16, 30, 60, 160, 300};

// Density peaks near 4 degrees and falls as a quadratic around it: t = 54 gives 1 - 0.01125 -
// 0.001 = 0.98775.
double WaterDensity(double t) { return 1.0 - 0.0000045 * (t - 4) * (t - 4) - 0.00002 * (t - 4); }
// Enthalpy adds the pressure as is: t = 50 and p = 0.6 give 209.9; with the pressure channel off,
// p is 0.
double Enthalpy(double t, double p) { return 4.186 * t + p; }

// A fault run lasts up to four hours; the starting hour decides its bits.
std::uint16_t FaultsAt(const Installation& plant, std::int64_t hour) {
  // One fault is always in recent history, so every archive shows one.
  if (hour == plant.quietFromHour - kForcedFaultHoursAgo) return (1 << 2) | (1 << 6);
  // The five fault words a random run can carry; Hash % 5 picks one per starting hour.
  constexpr std::uint16_t kKinds[] = {1 << 2, 1 << 6, 1 << 3, 1 << 1, (1 << 6) | (1 << 8)};
  // Looks back over the starting hours hour to hour - 3 and takes the latest run still covering
  // this hour; a run starting two hours back covers it if its length is 3 or 4, not if it is 1 or
  // 2.
  for (std::int64_t start = hour; start > hour - 4; --start) {
    if (Uniform(plant.seed, start, kFaultStart) >= 0.004) continue;
    // Lengths run from 1 to 4 hours as Uniform goes from 0 towards 1.
    const int length = 1 + static_cast<int>(Uniform(plant.seed, start, kFaultLength) * 4);
    if (hour - start >= length) continue;
    return kKinds[Hash(plant.seed, start, kFaultKind) % 5];
  }
  // No run covers this hour.
  return 0;
}

}  // namespace

std::uint16_t ChannelMaskForScheme(int scheme, DeviceKind kind) {
  using namespace channel;
  // Every channel bit defined in namespace channel.
  constexpr std::uint16_t kAll = T1 | T2 | T3 | P1 | P2 | P3 | G1 | G2 | Q;
  static constexpr std::uint16_t kByScheme[] = {
      kAll,                                  // Нестандартная
      T1 | T2 | T3 | G1 | Q,                 // ПОДАЧА
      T1 | T2 | T3 | G1 | Q,                 // ОБРАТКА
      T1 | T2 | T3 | P1 | P2 | G1 | Q,       // ПОДАЧА+Р
      T1 | T2 | T3 | P1 | P2 | G1 | Q,       // ОБРАТКА+P
      kAll,                                  // ОТКРЫТАЯ
      G1 | G2,                               // РАСХОДОМЕР
      T1 | P1 | G1 | Q,                      // МАГИСТРАЛЬ
      T1 | T2 | T3 | G1 | G2 | Q,            // ГВС Циркуляция
      T1 | T3 | G1 | Q,                      // Тупиковая ГВС
      T1 | T2 | T3,                          // Температура
      G1,                                    // Расходомер V
      kAll,                                  // Поверка W
      T1 | T2 | T3 | P1 | P2 | G1 | G2 | Q,  // Источник
  };
  // A scheme outside 0..13 gets every channel.
  std::uint16_t mask = scheme >= 0 && scheme < 14 ? kByScheme[scheme] : kAll;
  // Flowmeters narrow the scheme's mask and never keep Q, so their power stays 0; FlowE keeps only
  // flows, T1 and P1, while FlowP also keeps T2, T3 and P2.
  if (kind == DeviceKind::FlowE) mask &= G1 | G2 | T1 | P1;
  if (kind == DeviceKind::FlowP) mask &= G1 | G2 | T1 | T2 | T3 | P1 | P2;
  return mask;
}

Installation MakeInstallation(DeviceKind kind, int scheme, std::uint64_t seed) {
  Installation p;
  p.kind = kind;
  p.scheme = scheme;
  p.seed = seed;
  p.channelMask = ChannelMaskForScheme(scheme, kind);
  // Size index 0..4, shared by both flow channels.
  const int size = static_cast<int>(Hash(seed, 0, kSize) % 5);
  p.du1 = p.du2 = kDuSizes[size];
  p.g1Max = p.g2Max = kDuMaxFlow[size];
  // Base flow is 15 to 35 percent of the maximum: 0.25 * 60 gives 15.
  p.g1Base = p.g1Max * Between(seed, 0, kFlow, 0.15, 0.35);
  // Schemes 5, 8 and 13 are the open ones in the table of ChannelMaskForScheme.
  const bool open = scheme == 5 || scheme == 8 || scheme == 13;
  // Open heat schemes get a share of 0.75 to 0.85 and closed ones 0.975 to 0.995, so
  // ConditionsAt's test g2Share < 0.9 splits them; flowmeters get 0.4 to 0.9.
  p.g2Share = kind != DeviceKind::Heat ? Between(seed, 1, kFlow, 0.4, 0.9)
              : open                   ? Between(seed, 2, kFlow, 0.75, 0.85)
                                       : Between(seed, 3, kFlow, 0.975, 0.995);
  p.t1Base = Between(seed, 0, kTemp, 50, 60);
  p.t2Base = Between(seed, 1, kTemp, 35, 42);
  p.p1Base = Between(seed, 0, kPressure, 0.55, 0.75);
  p.p2Base = Between(seed, 1, kPressure, 0.3, 0.45);
  // Serial numbers run from 100000 to 499999.
  p.serialNumber = 100000 + static_cast<std::uint32_t>(Hash(seed, 0, kSerial) % 400000);
  // Between 400 and 519 days of history before the current hour.
  p.daysInService = 400 + static_cast<int>(Hash(seed, 0, kService) % 120);
  return p;
}

HourConditions ConditionsAt(const Installation& plant, std::int64_t hour) {
  using namespace channel;
  using std::numbers::pi;
  const CivilFields when = SplitCivil(hour * kHour);
  // Months are taken as 30.4 days each.
  const double dayOfYear = (when.month - 1) * 30.4 + when.day;
  // cold is 1 at day 15 (cos 0) and 0 about half a year later (cos pi), shifting every temperature
  // with the season.
  const double cold = 0.5 + 0.5 * std::cos(2 * pi * (dayOfYear - 15) / 365.0);
  // daily is 1 at 12:00 and -1 at 0:00.
  const double daily = std::sin(2 * pi * (when.hour - 6) / 24.0);
  const std::uint64_t s = plant.seed;

  HourConditions c;
  // With t1Base 55, cold 1 and daily 0, t1 is 90 give or take 0.8.
  const double t1 = plant.t1Base + 35 * cold + 3 * daily + Between(s, hour, kTempJitter, -0.8, 0.8);
  const double t2 = plant.t2Base + 12 * cold + Between(s, hour + 1, kTempJitter, -0.5, 0.5);
  // Cold water at 5 degrees in deepest winter and 15 in summer.
  const double t3 = 5 + 10 * (1 - cold) + Between(s, hour + 2, kTempJitter, -0.3, 0.3);
  const double flow = plant.g1Base * (1 + 0.12 * daily) * Between(s, hour, kFlowJitter, 0.97, 1.03);
  if (plant.Has(T1)) c.t1 = t1;
  if (plant.Has(T2)) c.t2 = t2;
  if (plant.Has(T3)) c.t3 = t3;
  if (plant.Has(P1)) c.p1 = plant.p1Base + Between(s, hour, kPressure, -0.01, 0.01);
  if (plant.Has(P2)) c.p2 = plant.p2Base + Between(s, hour + 1, kPressure, -0.01, 0.01);
  if (plant.Has(G1)) c.g1 = flow;
  if (plant.Has(G2)) c.g2 = flow * plant.g2Share;
  // Densities and enthalpies are filled even for channels that are off, from the unmasked
  // temperatures.
  c.d1 = WaterDensity(t1);
  c.d2 = WaterDensity(t2);
  c.h1 = Enthalpy(t1, c.p1);
  c.h2 = Enthalpy(t2, c.p2);
  c.h3 = Enthalpy(t3, 0);
  c.faults = FaultsAt(plant, hour);
  // The forced outage runs from 1200 s to 1800 s within its hour.
  if (hour == plant.quietFromHour - kForcedOutageHoursAgo) {
    c.outageStart = 1200;
    c.outageLength = 600;
  } else if (hour < plant.quietFromHour && Uniform(s, hour, kOutage) < 0.0015) {
    c.outageLength = 300 + static_cast<int>(Uniform(s, hour, kOutageLength) * 2700);
    // The start is at most 3600 - length, so every random outage ends within its hour: 2700 s of
    // outage starts no later than 900 s.
    c.outageStart = static_cast<int>(Uniform(s, hour, kOutageStart) * (3600 - c.outageLength));
  }
  if (plant.Has(Q)) {
    // The energy formula of the scheme: closed systems take the difference
    // of supply and return, open ones charge both against cold water.
    const bool open = plant.Has(G2) && plant.g2Share < 0.9;
    // The closed formula m1 * (h1 - h2) with 10 t/h and 60 kJ/kg gives 600 MJ/h, which over 3600
    // is about 0.167 MW.
    const double perHour = open ? c.m1() * (c.h1 - c.h3) - c.m2() * (c.h2 - c.h3) : c.m1() * (c.h1 - c.h2);
    c.power = perHour / 3600.0;
  }
  return c;
}

}  // namespace vudero::sim
