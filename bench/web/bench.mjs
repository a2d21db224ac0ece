#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's benchmark, in headless Chromium with the same 80x25
// game: a blank page, the game idle in the menu and in play, the floor of
// this browser for such a page (floor.html: a bare canvas of the same size
// that changes one cell a second), and the same module built with a naive
// loop of 2 ms timer passes (bench/web). Prints a table beside the terminal
// edition's and checks the targets, which are ratios to the blank page or
// the floor of the same run.
//
// The floor moves from run to run and the game's weekly step is costly, so
// play is measured in windows of two whole game weeks, alternating with the
// floor's in one browser, each on a page of its own (a page behind another
// is hidden, and draws nothing). The game's window takes its first two
// weeks: the tax message of the fourth stays until Esc. A window counts only
// when the game's days ran through it (an event's box stops them, and a
// window without its weekly steps would be cheap).
//
//   bench.mjs TERMINAL_TABLE NAIVE_MODULE_DIR
//
// TERMINAL_TABLE is what velmor_bench printed, its notes included: the page
// plays under the same frozen time of day, and the terminal edition's
// play-idle bytes per second are the figure the page's are held to.
// NAIVE_MODULE_DIR holds the naive velmor.js and velmor.wasm.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

import {
  longWait, openSession, reachMainMenu, siteDir, sourceDir, startNewGame, viewport,
} from '../../web/tests/harness.js';

const [terminalTable, naiveDir, ...rest] = process.argv.slice(2);
if (!terminalTable || !naiveDir || rest.length > 0) {
  console.error('usage: bench.mjs TERMINAL_TABLE NAIVE_MODULE_DIR');
  process.exit(2);
}
// Two game weeks of a day a second: any 14 days in a row hold two weekly steps.
const windowDays = 14;
const idleSeconds = windowDays;
// Windows of play, each followed by one of the floor.
const rounds = 3;
// The floor may cost this much more and no more.
const floorFactor = 1.5;
const keyCount = 50;
const here = dirname(fileURLToPath(import.meta.url));
const floorPage = pathToFileURL(join(here, 'floor.html'));
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU time (seconds) of each process of the tree under `root`, from /proc.
function treeCpuSeconds(root) {
  const parent = new Map();
  const ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  const tree = new Map();
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p === root) {
        tree.set(pid, t / clockTicks);
        break;
      }
    }
  }
  return tree;
}

// The CPU seconds the tree spent from `before` to `after`: a process that
// ended meanwhile (a page closed before the window) takes its time with it,
// and one that started counts whole.
function cpuSpent(before, after) {
  let total = 0;
  for (const [pid, seconds] of after) total += seconds - (before.get(pid) ?? 0);
  return total;
}

// Probes in the page before its scripts: timer callbacks run, animation
// frames, and (once the page's object is there) the bytes written into the
// terminal, its renders, and key events.
function probes() {
  window.bench = {
    timers: 0, frames: 0, bytes: 0, latencies: [], key: null, firstFrame: null, startAt: null, lastWrite: null,
    writes: [], // [when, bytes] of every write into the terminal
    // The game's days since its start, from the calendar on its screen; null
    // where it shows none.
    day() {
      const line = window.velmor?.term.buffer.active.getLine(1)?.translateToString() ?? '';
      const found = /Год +(\d+) +Неделя +(\d+) +День +(\d+)/.exec(line);
      return found ? ((Number(found[1]) - 1) * 52 + Number(found[2]) - 1) * 7 + Number(found[3]) : null;
    },
  };
  const wrapTimer = (name) => {
    const real = window[name];
    window[name] = (callback, ...rest) => real((...args) => {
      window.bench.timers += 1;
      return typeof callback === 'function' ? callback(...args) : undefined;
    }, ...rest);
  };
  // The module's memory, as its instance exports it.
  window.benchMemories = [];
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const real = WebAssembly[name];
    WebAssembly[name] = async (...args) => {
      const result = await real.apply(WebAssembly, args);
      const instance = result.instance ?? result;
      for (const value of Object.values(instance.exports ?? {})) {
        if (value instanceof WebAssembly.Memory) window.benchMemories.push(value);
      }
      return result;
    };
  }
  wrapTimer('setTimeout');
  wrapTimer('setInterval');
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => frame((time) => {
    window.bench.frames += 1;
    callback(time);
  });
  window.addEventListener('keydown', () => {
    window.bench.key = { at: performance.now(), written: false };
  }, { capture: true });
  // The page starts the program itself the moment it offers the start.
  document.addEventListener('DOMContentLoaded', () => {
    const button = document.getElementById('start');
    if (!button) return; // the floor
    const watch = new MutationObserver(() => {
      if (button.hidden || !window.bench.autoStart) return;
      watch.disconnect();
      const term = window.velmor.term;
      const write = term.write.bind(term);
      term.write = (data, callback) => {
        window.bench.bytes += data.length;
        window.bench.lastWrite = performance.now();
        window.bench.writes.push([window.bench.lastWrite, data.length]);
        if (window.bench.key) window.bench.key.written = true;
        return write(data, callback);
      };
      term.onRender(() => {
        const b = window.bench;
        if (b.firstFrame === null && b.startAt !== null) b.firstFrame = performance.now();
        if (b.key && b.key.written) {
          b.latencies.push(performance.now() - b.key.at);
          b.key = null;
        }
      });
      window.bench.startAt = performance.now();
      window.velmor.start();
    });
    watch.observe(button, { attributes: true, attributeFilter: ['hidden'] });
  });
  window.bench.autoStart = true;
}

async function pageMetrics(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
}

// CPU of the whole browser, the page's task and script time, timer
// wake-ups, bytes into the terminal and the game's days, over the idle time;
// and the bytes over the terminal part's shorter idle phase from the same
// start, which hold the same game days as that phase.
async function measureIdle(session, page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const pid = session.browser.process().pid;
  const read = async () => ({
    cpu: treeCpuSeconds(pid),
    metrics: await pageMetrics(cdp),
    probe: await page.evaluate(() => (window.bench
      ? { timers: window.bench.timers, bytes: window.bench.bytes, day: window.bench.day(), now: performance.now() }
      : { timers: 0, bytes: 0, day: null, now: 0 })),
    at: performance.now(),
  });
  const before = await read();
  await sleep(idleSeconds * 1000);
  const after = await read();
  const seconds = (after.at - before.at) / 1000;
  await cdp.detach();
  const terminalPhaseBytes = await page.evaluate((from, to) => (window.bench?.writes ?? [])
    .filter(([when]) => when >= from && when < to).reduce((sum, [, bytes]) => sum + bytes, 0),
  before.probe.now, before.probe.now + terminalIdleSeconds * 1000);
  return {
    cpu: (100 * cpuSpent(before.cpu, after.cpu)) / seconds,
    task: (1000 * (after.metrics.TaskDuration - before.metrics.TaskDuration)) / seconds,
    script: (1000 * (after.metrics.ScriptDuration - before.metrics.ScriptDuration)) / seconds,
    wakeUps: (after.probe.timers - before.probe.timers) / seconds,
    bytes: (after.probe.bytes - before.probe.bytes) / seconds,
    days: before.probe.day === null ? null : after.probe.day - before.probe.day,
    terminalPhaseBytes: terminalPhaseBytes / terminalIdleSeconds,
  };
}

// Waits until half a day after the game's last write, so that a window
// starts and ends between two days rather than on one.
async function awaitMidDay(page) {
  const age = await page.evaluate(() => performance.now() - window.bench.lastWrite);
  await sleep((((500 - age) % 1000) + 1000) % 1000);
}

// The means of windows of equal length.
function meanOf(windows) {
  const mean = {};
  for (const key of ['cpu', 'task', 'script', 'wakeUps', 'bytes', 'terminalPhaseBytes']) {
    mean[key] = windows.reduce((sum, w) => sum + w[key], 0) / windows.length;
  }
  return mean;
}

async function memoryMiB(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const heap = (await pageMetrics(cdp)).JSHeapUsedSize;
  const wasm = await page.evaluate(() => window.benchMemories.reduce((sum, m) => sum + m.buffer.byteLength, 0));
  return { wasm: wasm / 2 ** 20, heap: heap / 2 ** 20 };
}

async function keyLatency(page) {
  await page.evaluate(() => {
    window.bench.latencies = [];
  });
  for (let k = 1; k <= keyCount; k++) {
    await sleep(60 + ((k * 37) % 90));
    await page.keyboard.press('6');
  }
  const giveUp = Date.now() + longWait;
  let samples = [];
  while (Date.now() < giveUp) {
    samples = await page.evaluate(() => window.bench.latencies);
    if (samples.length >= keyCount) break;
    await sleep(50);
  }
  samples.sort((a, b) => a - b);
  return { median: samples[Math.floor(samples.length / 2)], max: samples[samples.length - 1], count: samples.length };
}

// A fresh page of the game, started, with its first frame and at the menu.
async function openGame(session) {
  const game = await session.newPage({ beforeLoad: (page) => page.evaluateOnNewDocument(probes), countTimers: false });
  await game.page.waitForFunction(() => window.bench.firstFrame !== null, { timeout: longWait });
  const firstFrame = await game.page.evaluate(() => window.bench.firstFrame);
  // The first visit's service worker takes the site into its cache
  // meanwhile; that is done before anything is measured.
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  await reachMainMenu(game);
  return { game, firstFrame };
}

// From the menu into play, then a window of it once the first day is past.
async function measurePlay(session, game) {
  await startNewGame(game);
  await sleep(1500);
  await awaitMidDay(game.page);
  return measureIdle(session, game.page);
}

// The picture's size in CSS pixels, for the floor.
function pictureSize(page) {
  return page.evaluate(() => {
    const box = window.velmor.term.element.getBoundingClientRect();
    return { width: box.width, height: box.height };
  });
}

async function measureFloor(session, size) {
  const page = await session.browser.newPage();
  try {
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(probes);
    await page.goto(`${floorPage}?width=${size.width}&height=${size.height}`);
    await sleep(1500);
    return await measureIdle(session, page);
  } finally {
    await page.close();
  }
}

// The game in the menu and in play, alternating with the floor, and the
// blank page before and after; all in one browser. The first page, which
// measures the menu, plays two weeks unmeasured: the browser compiles the
// module's hot code and fills its caches then, once for every later visit.
async function measureGameAndFloor(site = siteDir) {
  const session = await openSession({ site, frozenTime });
  try {
    const result = { blanks: [await measureBlank(session)], floors: [], plays: [], attempts: 0 };
    const first = await openGame(session);
    result.firstFrame = first.firstFrame;
    await sleep(1000);
    result.menu = await measureIdle(session, first.game.page);
    await startNewGame(first.game);
    const size = await pictureSize(first.game.page);
    await sleep(windowDays * 1000);
    await first.game.page.close();
    while (result.plays.length < rounds && result.attempts < 2 * rounds) {
      result.attempts += 1;
      const { game } = await openGame(session);
      const play = await measurePlay(session, game);
      if (play.days === windowDays) {
        result.plays.push(play);
      } else {
        console.error(`browser: a window of play saw ${play.days} days, not ${windowDays}; it does not count`);
      }
      await game.page.close();
      result.floors.push(await measureFloor(session, size));
    }
    // The keys on a game of their own, before its fourth week's message.
    const { game } = await openGame(session);
    await startNewGame(game);
    await sleep(1500);
    result.latency = await keyLatency(game.page);
    result.memory = await memoryMiB(game.page);
    await game.page.close();
    result.blanks.push(await measureBlank(session));
    return result;
  } finally {
    await session.close();
  }
}

// The naive module from the start to the menu, then to play; the keys on a
// game of their own.
async function measureNaive(site) {
  const session = await openSession({ site, frozenTime });
  try {
    const first = await openGame(session);
    await sleep(1000);
    const menu = await measureIdle(session, first.game.page);
    const play = await measurePlay(session, first.game);
    await first.game.page.close();
    const { game } = await openGame(session);
    await startNewGame(game);
    await sleep(1500);
    return { menu, play: { ...play, latency: await keyLatency(game.page), memory: await memoryMiB(game.page) } };
  } finally {
    await session.close();
  }
}

async function measureBlank(session) {
  const page = await session.browser.newPage();
  try {
    await page.goto('about:blank');
    await sleep(1000);
    return await measureIdle(session, page);
  } finally {
    await page.close();
  }
}

// What a first visit fetches (the page's files, then the worker's), each
// file compressed as a static host sends it: gzip for text and wasm, the
// font and pictures as they are.
async function coldLoad() {
  const session = await openSession();
  try {
    const game = await session.newPage();
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    const paths = await game.page.evaluate(() => [
      ...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource'),
    ].map((entry) => new URL(entry.name).pathname));
    const files = [...new Set(paths.map((p) => (p.endsWith('/') ? `${p}index.html` : p).slice(1)))];
    // The worker takes the rest of the site into its cache.
    const worker = readFileSync(join(siteDir, 'sw.js'), 'utf8');
    for (const [, path] of worker.matchAll(/^ {2}'([^']+)': '[0-9a-f]{64}'/gm)) if (!files.includes(path)) files.push(path);
    let total = 0;
    let core = 0;
    for (const path of files) {
      const bytes = readFileSync(join(siteDir, path));
      const sent = ['.woff2', '.png'].includes(extname(path)) ? bytes.length : gzipSync(bytes).length;
      total += sent;
      // All but the pictures and the manifest.
      if (!['.png', '.svg', '.webmanifest'].includes(extname(path))) {
        core += sent;
      }
    }
    return { total: total / 1024, core: core / 1024, files: files.length };
  } finally {
    await session.close();
  }
}

// A copy of the site with `files` ({ name in the site: path }) in place,
// and a worker of its own build.
function variantSite(files) {
  const site = mkdtempSync(join(tmpdir(), 'velmor-variant-site-'));
  cpSync(siteDir, site, { recursive: true });
  for (const [name, path] of Object.entries(files)) cpSync(path, join(site, name));
  execFileSync('cmake', [`-DSITE=${site}`, `-DTEMPLATE=${join(sourceDir, 'web', 'sw.js.in')}`,
    '-P', join(sourceDir, 'web', 'make_sw.cmake')]);
  return site;
}

// The terminal run's frozen time of day ("2026-01-01 12:00:00.52") for the
// page's clock, so that both play the same quiet days.
function terminalFrozenTime() {
  const found = /^frozen time of day: (\d{4}-\d\d-\d\d) (\d\d:\d\d:\d\d)\.(\d\d)$/m.exec(readFileSync(terminalTable, 'utf8'));
  if (!found) throw new Error(`${terminalTable} names no frozen time of day`);
  return `${found[1]}T${found[2]}.${found[3]}0Z`;
}

function terminalIdlePhase() {
  const found = /idle phases last (\d+) s/.exec(readFileSync(terminalTable, 'utf8'));
  if (!found) throw new Error(`${terminalTable} names no length of its idle phases`);
  return Number(found[1]);
}

function terminalPlayBytes() {
  const row = readFileSync(terminalTable, 'utf8').split('\n')
    .find((line) => /^\| play idle +\| velmor +\|/.test(line));
  if (!row) throw new Error(`${terminalTable} has no play-idle row of velmor`);
  return Number(row.split('|')[5]);
}

const frozenTime = terminalFrozenTime();
const terminalIdleSeconds = terminalIdlePhase();
console.error(`browser: frozen time of day ${frozenTime}; the game and the floor`);
const measured = await measureGameAndFloor();
console.error('browser: the naive module');
const naive = variantSite({ 'velmor.js': join(naiveDir, 'velmor.js'), 'velmor.wasm': join(naiveDir, 'velmor.wasm') });
let naiveRows;
try {
  naiveRows = await measureNaive(naive);
} finally {
  rmSync(naive, { recursive: true, force: true });
}
console.error('browser: cold load');
const cold = await coldLoad();

const { blanks, menu, firstFrame } = measured;
const blank = {
  cpu: Math.max(...blanks.map((r) => r.cpu)),
  noise: Math.max(0.1, Math.abs(blanks[0].cpu - blanks[1].cpu)),
  task: Math.max(...blanks.map((r) => r.task)),
};
const floor = meanOf(measured.floors);
const play = { ...meanOf(measured.plays), latency: measured.latency, memory: measured.memory };
const naivePlay = naiveRows.play;
const windowsNote = (windows) => `, ${windows.length} windows`;
const shown = [
  { scenario: 'blank page', page: 'about:blank', ...blanks[0] },
  { scenario: 'menu idle', page: 'velmor', ...menu },
  { scenario: 'play idle', page: `floor: a cell a second${windowsNote(measured.floors)}`, ...floor },
  { scenario: 'play idle', page: `velmor${windowsNote(measured.plays)}`, ...play },
  { scenario: 'menu idle', page: 'naive, 2 ms timer passes', ...naiveRows.menu },
  { scenario: 'play idle', page: 'naive, 2 ms timer passes', ...naivePlay },
  { scenario: 'blank page', page: 'about:blank', ...blanks[1] },
];

const f = (value, digits) => (value === undefined || Number.isNaN(value) ? '-' : value.toFixed(digits));
console.log(`\nBrowser edition in headless Chromium at ${viewport.width}x${viewport.height}: idle windows of ${idleSeconds} s `
  + `(two game weeks); play and the floor alternate in one browser,`);
console.log(`each window on a fresh page, the game's over its first two weeks; latency over ${keyCount} keys ("6"), from the`);
console.log('key event to the terminal\'s next render;');
console.log('memory is wasm memory + JS heap after play.\n');
console.log('| scenario   | page                              | CPU %  | task ms/s | script ms/s | wake-ups/s | bytes/s | key med ms | key max ms | memory MiB |');
console.log('|------------|-----------------------------------|--------|-----------|-------------|------------|---------|------------|------------|------------|');
for (const r of shown) {
  const memory = r.memory ? `${f(r.memory.wasm, 1)} + ${f(r.memory.heap, 1)}` : '-';
  console.log(`| ${r.scenario.padEnd(10)} | ${r.page.padEnd(33)} | ${f(r.cpu, 2).padStart(6)} | ${f(r.task, 2).padStart(9)} | `
    + `${f(r.script, 2).padStart(11)} | ${f(r.wakeUps, 1).padStart(10)} | ${f(r.bytes, 0).padStart(7)} | `
    + `${f(r.latency?.median, 2).padStart(10)} | ${f(r.latency?.max, 2).padStart(10)} | ${memory.padStart(10)} |`);
}
console.log('\n| window | floor task ms/s | floor CPU % | velmor task ms/s | velmor CPU % |');
console.log('|---|---|---|---|---|');
measured.plays.forEach((p, i) => {
  const fl = measured.floors[i];
  console.log(`| ${i + 1} | ${f(fl.task, 2)} | ${f(fl.cpu, 2)} | ${f(p.task, 2)} | ${f(p.cpu, 2)} |`);
});
console.log(`\nCold load: ${cold.files} files, ${f(cold.total, 1)} KiB as gzip from a static host; `
  + `the module, scripts, font and terminal parser ${f(cold.core, 1)} KiB. Navigation to the first frame: ${f(firstFrame, 0)} ms.`);

const terminalBytes = terminalPlayBytes();
const allWindows = measured.plays.length === rounds;
const latencyMet = (limit, value) => play.latency.count === keyCount && value < limit;
const keysSeen = `${play.latency.count} of ${keyCount} keys`;
const targets = [
  ['menu idle: task time', `<= blank ${f(blank.task, 2)} + 0.1 ms/s`, `${f(menu.task, 2)} ms/s`, menu.task <= blank.task + 0.1],
  ['menu idle: script time', 'none', `${f(menu.script, 3)} ms/s`, menu.script === 0],
  ['menu idle: wake-ups', 'zero', `${f(menu.wakeUps, 1)}/s`, menu.wakeUps === 0],
  ['menu idle: CPU', `<= blank ${f(blank.cpu, 2)} + noise ${f(blank.noise, 2)}`, `${f(menu.cpu, 2)} %`, menu.cpu <= blank.cpu + blank.noise],
  ['play idle: windows in which the days ran', `${rounds}`, `${measured.plays.length} of ${measured.attempts}`, allWindows],
  ['play idle: task time', `<= ${floorFactor} x floor ${f(floor.task, 2)} = ${f(floorFactor * floor.task, 2)} ms/s`,
    `${f(play.task, 2)} ms/s (${f(play.task / floor.task, 2)} x)`, allWindows && play.task <= floorFactor * floor.task],
  ['play idle: CPU of all browser processes', `<= ${floorFactor} x floor ${f(floor.cpu, 2)} = ${f(floorFactor * floor.cpu, 2)} %`,
    `${f(play.cpu, 2)} % (${f(play.cpu / floor.cpu, 2)} x)`, allWindows && play.cpu <= floorFactor * floor.cpu],
  ['play idle: task time against the naive module', `< naive/3 = ${f(naivePlay.task / 3, 2)} ms/s`, `${f(play.task, 2)} ms/s`,
    allWindows && play.task < naivePlay.task / 3],
  ['play idle: wake-ups', '<= 2/s', `${f(play.wakeUps, 1)}/s`, allWindows && play.wakeUps <= 2],
  [`play idle: bytes into the terminal over the terminal part's first ${terminalIdleSeconds} s`,
    `terminal edition's ${f(terminalBytes, 0)}/s (+-10 %, +-2)`, `${f(play.terminalPhaseBytes, 0)}/s`,
    allWindows && Math.abs(play.terminalPhaseBytes - terminalBytes) <= Math.max(2, 0.1 * terminalBytes)],
  ['key latency: median', '< 16 ms', `${f(play.latency.median, 2)} ms (${keysSeen})`, latencyMet(16, play.latency?.median)],
  ['key latency: maximum', '< 50 ms', `${f(play.latency.max, 2)} ms (${keysSeen})`, latencyMet(50, play.latency?.max)],
  ['cold load, gzip', '<= 400 KiB (module, scripts, font, terminal parser)', `${f(cold.core, 1)} KiB`, cold.core <= 400],
  ['navigation to first frame', '< 1000 ms', `${f(firstFrame, 0)} ms`, firstFrame < 1000],
  ['wasm memory + JS heap', '<= 32 MiB', `${f(play.memory.wasm + play.memory.heap, 1)} MiB`,
    play.memory.wasm + play.memory.heap <= 32],
];
console.log('\n| measure | target | figure | |');
console.log('|---|---|---|---|');
for (const [measure, target, figure, met] of targets) console.log(`| ${measure} | ${target} | ${figure} | ${met ? 'met' : 'MISSED'} |`);
process.exit(targets.every(([, , , met]) => met) ? 0 : 1);
