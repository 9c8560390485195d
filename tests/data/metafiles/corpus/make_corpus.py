#!/usr/bin/env python3
"""Remakes the metafile corpus of this folder from sources it writes itself, with Debian's
LibreOffice (libreoffice-draw, libreoffice-calc) and Inkscape (inkscape):

- charts: flat OpenDocument drawings holding one chart each (bars, lines, a pie, stacked areas,
  horizontal bars), exported by LibreOffice Draw as EMF and WMF (`soffice --convert-to`); a Calc
  spreadsheet's chart, printed to PDF (Calc has no metafile export) and turned into EMF and WMF
  by LibreOffice Draw and by Inkscape;
- drawings: SVG files (shapes and gradients, half-transparent shapes, turned and aligned text, a
  bitmap with transparent parts, curves with holes, clipping) exported by LibreOffice Draw as EMF
  and WMF and by Inkscape as EMF and WMF;
- records written one by one (make_records.py beside this file): raster operations, a header
  whose description lies over its optional fields, a dual EMF+ file without plain drawing.

Then the references: each file rasterised by LibreOffice (../make_references.py), the picture
cut from an A4 page. Every picture here fills its frame with a colour, so the cut finds it.
Run in this folder: python3 make_corpus.py"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

CHART_DOC = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.graphics">
 <office:styles/>
 <office:automatic-styles>
  <style:page-layout style:name="PM0"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="{w}cm" fo:page-height="{h}cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM0"/></office:master-styles>
 <office:body><office:drawing><draw:page draw:name="page1" draw:master-page-name="Default">
  <draw:frame svg:width="{w}cm" svg:height="{h}cm" svg:x="0cm" svg:y="0cm">
   <draw:object>{chart}</draw:object>
  </draw:frame>
 </draw:page></office:drawing></office:body>
</office:document>
'''

COLOURS = ['#004586', '#ff420e', '#ffd320', '#579d1c', '#7e0021', '#83caff']


def chart(kind, w, h, title, ytitle, rows, series, extra='', vertical=False):
    """An embedded chart document: kind (bar, line, circle, area), a title, the y axis title,
    rows of (category, values...) and the series names; a background that fills the frame."""
    styles = ['<style:style style:name="bg" style:family="chart"><style:graphic-properties draw:fill="solid" '
              'draw:fill-color="#fff4d6" draw:stroke="none"/></style:style>',
              '<style:style style:name="wall" style:family="chart"><style:graphic-properties draw:fill="solid" '
              'draw:fill-color="#eef2f8"/></style:style>',
              '<style:style style:name="ax" style:family="chart"><style:chart-properties chart:display-label="true" '
              'chart:reverse-direction="false"/><style:text-properties fo:font-size="9pt" '
              'style:font-name="Liberation Sans"/></style:style>',
              '<style:style style:name="title" style:family="chart"><style:text-properties fo:font-size="13pt" '
              'fo:font-weight="bold" style:font-name="Liberation Sans"/></style:style>',
              '<style:style style:name="plot" style:family="chart"><style:chart-properties %s %s/></style:style>'
              % ('chart:vertical="true"' if vertical else '', extra)]
    for i, _ in enumerate(series):
        styles.append('<style:style style:name="s%d" style:family="chart"><style:chart-properties '
                      'chart:symbol-type="automatic"/><style:graphic-properties draw:fill-color="%s" '
                      'svg:stroke-color="%s" svg:stroke-width="0.05cm"/></style:style>' % (i, COLOURS[i], COLOURS[i]))
    if kind == 'circle':
        for i, _ in enumerate(rows):
            styles.append('<style:style style:name="p%d" style:family="chart"><style:graphic-properties '
                          'draw:fill-color="%s"/></style:style>' % (i, COLOURS[i % len(COLOURS)]))
    n = len(rows)
    last = chr(ord('A') + len(series))
    out = ['<office:document office:mimetype="application/vnd.oasis.opendocument.chart" office:version="1.3">',
           '<office:styles/><office:automatic-styles>' + ''.join(styles) + '</office:automatic-styles>',
           '<office:body><office:chart>',
           '<chart:chart svg:width="%scm" svg:height="%scm" chart:class="chart:%s" chart:style-name="bg">' % (w, h, kind),
           '<chart:title chart:style-name="title"><text:p>%s</text:p></chart:title>' % title,
           '<chart:legend chart:legend-position="end"/>',
           '<chart:plot-area chart:style-name="plot" table:cell-range-address="local-table.$A$1:.$%s$%d" '
           'chart:data-source-has-labels="both">' % (last, n + 1),
           '<chart:axis chart:dimension="x" chart:name="primary-x" chart:style-name="ax">'
           '<chart:categories table:cell-range-address="local-table.$A$2:.$A$%d"/></chart:axis>' % (n + 1)]
    if kind != 'circle':
        out.append('<chart:axis chart:dimension="y" chart:name="primary-y" chart:style-name="ax"><chart:title>'
                   '<text:p>%s</text:p></chart:title><chart:grid chart:class="major"/></chart:axis>' % ytitle)
    for i, _ in enumerate(series):
        col = chr(ord('B') + i)
        out.append('<chart:series chart:style-name="s%d" chart:values-cell-range-address="local-table.$%s$2:.$%s$%d" '
                   'chart:label-cell-address="local-table.$%s$1">' % (i, col, col, n + 1, col))
        if kind == 'circle':
            out += ['<chart:data-point chart:style-name="p%d"/>' % k for k in range(n)]
        out.append('</chart:series>')
    out.append('<chart:wall chart:style-name="wall"/></chart:plot-area>')
    out.append('<table:table table:name="local-table"><table:table-header-columns><table:table-column/>'
               '</table:table-header-columns><table:table-columns><table:table-column '
               'table:number-columns-repeated="%d"/></table:table-columns>' % len(series))
    out.append('<table:table-header-rows><table:table-row><table:table-cell><text:p/></table:table-cell>' +
               ''.join('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % s
                       for s in series) + '</table:table-row></table:table-header-rows><table:table-rows>')
    for r in rows:
        out.append('<table:table-row><table:table-cell office:value-type="string"><text:p>%s</text:p>'
                   '</table:table-cell>' % r[0] +
                   ''.join('<table:table-cell office:value-type="float" office:value="%s"><text:p>%s</text:p>'
                           '</table:table-cell>' % (v, v) for v in r[1:]) + '</table:table-row>')
    out.append('</table:table-rows></table:table></chart:chart></office:chart></office:body></office:document>')
    return ''.join(out)


QUARTERS = [('Q1', 12, 7, 4), ('Q2', 18, 11, 9), ('Q3', 9, 15, 6), ('Q4', 21, 13, 11)]
MONTHS = [(m, 3 + (i * 7) % 11, 5 + (i * 5) % 9) for i, m in
          enumerate(['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'])]

CHARTS = {
    'chart-bars': (16, 9, chart('bar', 16, 9, 'Sales by quarter', 'Units sold', QUARTERS, ['North', 'South', 'West'])),
    'chart-lines': (16, 8, chart('line', 16, 8, 'Stock on hand', 'Items', MONTHS, ['Shelf', 'Store'])),
    'chart-pie': (12, 9, chart('circle', 12, 9, 'Share by region', '', [(r[0], r[1]) for r in QUARTERS], ['Sales'])),
    'chart-areas': (16, 9, chart('area', 16, 9, 'Orders received', 'Orders', MONTHS, ['Web', 'Shop'],
                                  extra='chart:stacked="true"')),
    'chart-hbars': (14, 10, chart('bar', 14, 10, 'Returns by reason', 'Returns',
                                  [('Damaged', 14, 5), ('Late', 9, 8), ('Wrong item', 6, 2), ('Other', 3, 4)],
                                  ['2024', '2025'], vertical=True)),
}

# A spreadsheet whose chart takes its values from the sheet's cells, on a page of the chart's
# size without header and footer.
SHEET = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:chart="urn:oasis:names:tc:opendocument:xmlns:chart:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:styles/>
 <office:automatic-styles>
  <style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="15cm" fo:page-height="9cm" fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm"/></style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="pm1"><style:header style:display="false"/><style:footer style:display="false"/></style:master-page></office:master-styles>
 <office:body><office:spreadsheet><table:table table:name="Sheet1">
  <table:shapes><draw:frame svg:width="15cm" svg:height="9cm" svg:x="0cm" svg:y="0cm"><draw:object draw:notify-on-update-of-ranges="Sheet1.A1:Sheet1.C5">{chart}</draw:object></draw:frame></table:shapes>
  <table:table-column table:number-columns-repeated="3"/>
  {rows}
 </table:table></office:spreadsheet></office:body>
</office:document>
'''


def sheet():
    rows = ['<table:table-row><table:table-cell/><table:table-cell office:value-type="string"><text:p>Bought'
            '</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Sold</text:p>'
            '</table:table-cell></table:table-row>']
    for r in QUARTERS:
        rows.append('<table:table-row><table:table-cell office:value-type="string"><text:p>%s</text:p>'
                    '</table:table-cell>' % r[0] + ''.join('<table:table-cell office:value-type="float" '
                                                           'office:value="%s"><text:p>%s</text:p></table:table-cell>'
                                                           % (v, v) for v in r[1:3]) + '</table:table-row>')
    c = chart('bar', 15, 9, 'Bought and sold', 'Units', [(r[0], r[1], r[2]) for r in QUARTERS], ['Bought', 'Sold'])
    c = c.replace('local-table.$A$1:.$C$5', 'Sheet1.A1:Sheet1.C5')
    return SHEET.replace('{chart}', c).replace('{rows}', ''.join(rows))


def run(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    work = tempfile.mkdtemp()
    env_home = os.path.join(work, 'home')
    os.makedirs(env_home)
    os.environ['HOME'] = env_home  # a profile of its own, whatever LibreOffice runs meanwhile
    sources = []
    for name, (w, h, c) in CHARTS.items():
        path = os.path.join(work, name + '.fodg')
        open(path, 'w').write(CHART_DOC.replace('{w}', str(w)).replace('{h}', str(h)).replace('{chart}', c))
        sources.append(path)
    for svg in sorted(glob.glob(os.path.join(HERE, 'drawings', '*.svg'))):
        shutil.copy(svg, work)
        sources.append(os.path.join(work, os.path.basename(svg)))
    for ext in ('emf', 'wmf'):
        run(['soffice', '--headless', '--convert-to', ext, '--outdir', os.path.join(work, ext)] + sources, work)
        for f in glob.glob(os.path.join(work, ext, '*.' + ext)):
            base = os.path.splitext(os.path.basename(f))[0]
            shutil.copy(f, os.path.join(HERE, '%s-lo.%s' % (base, ext)))
    # Calc has no metafile export: its chart goes by way of a PDF of the sheet's page, which
    # LibreOffice Draw and Inkscape each turn into EMF and WMF.
    open(os.path.join(work, 'calc-chart.fods'), 'w').write(sheet())
    run(['soffice', '--headless', '--convert-to', 'pdf', 'calc-chart.fods'], work)
    for ext in ('emf', 'wmf'):
        run(['soffice', '--headless', '--infilter=draw_pdf_import', '--convert-to', ext, '--outdir',
             os.path.join(work, 'calc-' + ext), 'calc-chart.pdf'], work)
        shutil.copy(os.path.join(work, 'calc-' + ext, 'calc-chart.' + ext), os.path.join(HERE, 'calc-chart-lo.' + ext))
        run(['inkscape', 'calc-chart.pdf', '--export-type=' + ext,
             '--export-filename=' + os.path.join(HERE, 'calc-chart-ink.' + ext)], work)
    for svg in sorted(glob.glob(os.path.join(HERE, 'drawings', '*.svg'))):
        base = os.path.splitext(os.path.basename(svg))[0]
        for ext in ('emf', 'wmf'):
            run(['inkscape', svg, '--export-type=' + ext, '--export-filename=' + os.path.join(HERE, '%s-ink.%s' % (base, ext))], work)
    shutil.rmtree(work)
    run([sys.executable, 'make_records.py'], HERE)
    # LibreOffice draws nothing of rop-blits-rec.wmf: it has no reference.
    files = sorted(f for f in os.listdir(HERE) if f.endswith(('.emf', '.wmf')) and f != 'rop-blits-rec.wmf')
    run([sys.executable, os.path.join(HERE, '..', 'make_references.py')] + files, HERE)


if __name__ == '__main__':
    main()
