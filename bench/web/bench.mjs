#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's benchmark, in headless Chromium with the same 80x25
// game: a blank page, the game idle in the menu and in play, and the same
// module built with a naive loop of 2 ms timer passes (bench/web). Prints a
// table beside the terminal edition's and checks the targets, which are
// ratios to the blank page of the same run where one fits.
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
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  longWait, openSession, reachMainMenu, siteDir, sourceDir, startNewGame,
} from '../../web/tests/harness.js';

const [terminalTable, naiveDir] = process.argv.slice(2);
if (!terminalTable || !naiveDir) {
  console.error('usage: bench.mjs TERMINAL_TABLE NAIVE_MODULE_DIR');
  process.exit(2);
}
const idleSeconds = 10;
const keyCount = 50;
const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// CPU time (seconds) of a process and all its descendants, from /proc.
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
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
      if (p === root) {
        total += t;
        break;
      }
    }
  }
  return total / clockTicks;
}

// Probes in the page before its scripts: timer callbacks run, animation
// frames, and (once the page's object is there) the bytes written into the
// widget, its renders, and key events.
function probes() {
  window.bench = { timers: 0, frames: 0, bytes: 0, latencies: [], key: null, firstFrame: null, startAt: null };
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
    const watch = new MutationObserver(() => {
      if (button.hidden || !window.bench.autoStart) return;
      watch.disconnect();
      const term = window.velmor.term;
      const write = term.write.bind(term);
      term.write = (data, callback) => {
        window.bench.bytes += data.length;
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
// wake-ups and bytes into the widget, over the idle time.
async function measureIdle(session, page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const pid = session.browser.process().pid;
  const read = async () => ({
    cpu: treeCpuSeconds(pid),
    metrics: await pageMetrics(cdp),
    probe: await page.evaluate(() => (window.bench ? { ...window.bench } : { timers: 0, bytes: 0 })),
    at: performance.now(),
  });
  const before = await read();
  await sleep(idleSeconds * 1000);
  const after = await read();
  const seconds = (after.at - before.at) / 1000;
  return {
    cpu: (100 * (after.cpu - before.cpu)) / seconds,
    task: (1000 * (after.metrics.TaskDuration - before.metrics.TaskDuration)) / seconds,
    script: (1000 * (after.metrics.ScriptDuration - before.metrics.ScriptDuration)) / seconds,
    wakeUps: (after.probe.timers - before.probe.timers) / seconds,
    bytes: (after.probe.bytes - before.probe.bytes) / seconds,
  };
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

// The game from the start to the menu, then to play: its rows.
async function measureGame(site, rows, name) {
  const session = await openSession({ site, frozenTime });
  try {
    const game = await session.newPage({ beforeLoad: (page) => page.evaluateOnNewDocument(probes) });
    await game.page.waitForFunction(() => window.bench.firstFrame !== null, { timeout: longWait });
    const firstFrame = await game.page.evaluate(() => window.bench.firstFrame);
    await reachMainMenu(game);
    await sleep(1000);
    const menu = await measureIdle(session, game.page);
    await startNewGame(game);
    await sleep(1500);
    const play = await measureIdle(session, game.page);
    Object.assign(play, { latency: await keyLatency(game.page), memory: await memoryMiB(game.page) });
    rows.push({ scenario: 'menu idle', page: name, ...menu });
    rows.push({ scenario: 'play idle', page: name, ...play });
    return { firstFrame };
  } finally {
    await session.close();
  }
}

async function measureBlank(rows) {
  const session = await openSession();
  try {
    const page = await session.browser.newPage();
    await page.goto('about:blank');
    await sleep(1000);
    rows.push({ scenario: 'blank page', page: 'about:blank', ...(await measureIdle(session, page)) });
  } finally {
    await session.close();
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
      if (/^(velmor\.(js|wasm)|velmor-mono\.woff2|xterm\/xterm\.(mjs|css)|page\.js|grid_renderer\.js|store\.js|offline\.js|panel\.js|options\.js|touch\.js)$/.test(path)) {
        core += sent;
      }
    }
    return { total: total / 1024, core: core / 1024, files: files.length };
  } finally {
    await session.close();
  }
}

// The naive module in the site's place, with a worker of its own build.
function naiveSite() {
  const site = mkdtempSync(join(tmpdir(), 'velmor-naive-site-'));
  cpSync(siteDir, site, { recursive: true });
  cpSync(join(naiveDir, 'velmor.js'), join(site, 'velmor.js'));
  cpSync(join(naiveDir, 'velmor.wasm'), join(site, 'velmor.wasm'));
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

function terminalPlayBytes() {
  const row = readFileSync(terminalTable, 'utf8').split('\n')
    .find((line) => /^\| play idle +\| velmor +\|/.test(line));
  if (!row) throw new Error(`${terminalTable} has no play-idle row of velmor`);
  return Number(row.split('|')[5]);
}

const frozenTime = terminalFrozenTime();
const rows = [];
console.error(`browser: frozen time of day ${frozenTime}; blank page`);
await measureBlank(rows);
console.error('browser: the game');
const { firstFrame } = await measureGame(siteDir, rows, 'velmor');
console.error('browser: the naive module');
const naive = naiveSite();
try {
  await measureGame(naive, rows, 'naive, 2 ms timer passes');
} finally {
  rmSync(naive, { recursive: true, force: true });
}
console.error('browser: blank page again');
await measureBlank(rows);
console.error('browser: cold load');
const cold = await coldLoad();

const find = (scenario, page) => rows.find((r) => r.scenario === scenario && r.page === page);
const blanks = rows.filter((r) => r.scenario === 'blank page');
const blank = {
  cpu: Math.max(...blanks.map((r) => r.cpu)),
  noise: Math.max(0.1, Math.abs(blanks[0].cpu - blanks[1].cpu)),
  task: Math.max(...blanks.map((r) => r.task)),
};
const menu = find('menu idle', 'velmor');
const play = find('play idle', 'velmor');
const naivePlay = find('play idle', 'naive, 2 ms timer passes');
const shown = [blanks[0], menu, play, find('menu idle', 'naive, 2 ms timer passes'), naivePlay, blanks[1]];

const f = (value, digits) => (value === undefined ? '-' : value.toFixed(digits));
console.log(`\nBrowser edition in headless Chromium: idle phases ${idleSeconds} s; latency over ${keyCount} keys ("6"),`);
console.log('from the key event to the widget\'s next render; memory is wasm memory + JS heap after play.\n');
console.log('| scenario   | page                       | CPU %  | task ms/s | script ms/s | wake-ups/s | bytes/s | key med ms | key max ms | memory MiB |');
console.log('|------------|----------------------------|--------|-----------|-------------|------------|---------|------------|------------|------------|');
for (const r of shown) {
  const memory = r.memory ? `${f(r.memory.wasm, 1)} + ${f(r.memory.heap, 1)}` : '-';
  console.log(`| ${r.scenario.padEnd(10)} | ${r.page.padEnd(26)} | ${f(r.cpu, 2).padStart(6)} | ${f(r.task, 2).padStart(9)} | `
    + `${f(r.script, 2).padStart(11)} | ${f(r.wakeUps, 1).padStart(10)} | ${f(r.bytes, 0).padStart(7)} | `
    + `${f(r.latency?.median, 2).padStart(10)} | ${f(r.latency?.max, 2).padStart(10)} | ${memory.padStart(10)} |`);
}
console.log(`\nCold load: ${cold.files} files, ${f(cold.total, 1)} KiB as gzip from a static host; `
  + `the module, scripts, font and widget ${f(cold.core, 1)} KiB. Navigation to the first frame: ${f(firstFrame, 0)} ms.`);

const terminalBytes = terminalPlayBytes();
const targets = [
  ['menu idle: task time', `<= blank ${f(blank.task, 2)} + 0.1 ms/s`, `${f(menu.task, 2)} ms/s`, menu.task <= blank.task + 0.1],
  ['menu idle: script time', 'none', `${f(menu.script, 3)} ms/s`, menu.script === 0],
  ['menu idle: wake-ups', 'zero', `${f(menu.wakeUps, 1)}/s`, menu.wakeUps === 0],
  ['menu idle: CPU', `<= blank ${f(blank.cpu, 2)} + noise ${f(blank.noise, 2)}`, `${f(menu.cpu, 2)} %`, menu.cpu <= blank.cpu + blank.noise],
  ['play idle: task time', `<= 1.5 and < naive/3 (${f(naivePlay.task / 3, 2)}) ms/s`, `${f(play.task, 2)} ms/s`,
    play.task <= 1.5 && play.task < naivePlay.task / 3],
  ['play idle: wake-ups', '<= 2/s', `${f(play.wakeUps, 1)}/s`, play.wakeUps <= 2],
  ['play idle: bytes into the widget', `terminal edition's ${f(terminalBytes, 0)}/s (+-10 %, +-2)`, `${f(play.bytes, 0)}/s`,
    Math.abs(play.bytes - terminalBytes) <= Math.max(2, 0.1 * terminalBytes)],
  ['key latency: median', '< 16 ms', `${f(play.latency.median, 2)} ms`, play.latency.count === keyCount && play.latency.median < 16],
  ['key latency: maximum', '< 50 ms', `${f(play.latency.max, 2)} ms`, play.latency.count === keyCount && play.latency.max < 50],
  ['cold load, gzip', '<= 400 KiB (module, scripts, font, widget)', `${f(cold.core, 1)} KiB`, cold.core <= 400],
  ['navigation to first frame', '< 1000 ms', `${f(firstFrame, 0)} ms`, firstFrame < 1000],
  ['wasm memory + JS heap', '<= 32 MiB', `${f(play.memory.wasm + play.memory.heap, 1)} MiB`, play.memory.wasm + play.memory.heap <= 32],
];
console.log('\n| measure | target | figure | |');
console.log('|---|---|---|---|');
for (const [measure, target, figure, met] of targets) console.log(`| ${measure} | ${target} | ${figure} | ${met ? 'met' : 'MISSED'} |`);
process.exit(targets.every(([, , , met]) => met) ? 0 : 1);
