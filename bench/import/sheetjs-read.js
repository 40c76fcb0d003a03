// Reads the workbook with SheetJS into an array of rows, best of three runs.
const XLSX = require(require.resolve('xlsx', { paths: [process.cwd()] }));
const file = process.argv[2];
let best = Infinity;
let rows = 0;
for (let run = 0; run < 3; ++run) {
  const start = process.hrtime.bigint();
  const workbook = XLSX.readFile(file);
  const sheet = workbook.Sheets[workbook.SheetNames[0]];
  rows = XLSX.utils.sheet_to_json(sheet, { header: 1, raw: false }).length;
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
}
const peakMb = Math.round(process.resourceUsage().maxRSS / 1024);
console.log(`sheetjs: ${Math.round(best)} ms, ${rows} rows, peak memory ${peakMb} MB`);
